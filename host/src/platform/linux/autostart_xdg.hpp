#pragma once

#include "autostart/autostart.hpp"

#include <memory>

namespace plumwick::linux_shell {

// The autostart component of a Linux desktop: an entry in the user's XDG
// autostart folder that starts the executable running now. The executable's
// path is read once, here.
std::unique_ptr<Autostart> make_xdg_autostart();

} // namespace plumwick::linux_shell
