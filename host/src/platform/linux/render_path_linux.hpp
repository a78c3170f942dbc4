#pragma once

namespace plumwick::linux_shell {

// Picks the web view's rendering path for this machine. Must run before
// GTK and WebKit start.
void choose_render_path();

} // namespace plumwick::linux_shell
