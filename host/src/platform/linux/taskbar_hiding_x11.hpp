#pragma once

#include "core/result.hpp"

namespace plumwick::linux_shell {

// Starts the short-lived thread that keeps this process's windows out of
// the taskbar and the pager. It talks to the X server on a connection of its
// own, not through the event loop.
Status start_taskbar_hiding();

} // namespace plumwick::linux_shell
