#pragma once

namespace plumwick::linux_shell {

// Picks the web view's rendering path for this machine. Must run before
// GTK and WebKit start.
void choose_render_path();

// Whether the web view draws through shared memory rather than DMA-BUF, as
// chosen above or by the user.
bool uses_shared_memory_renderer();

} // namespace plumwick::linux_shell
