#pragma once

#include "input/input_monitor_thread.hpp"

namespace plumwick::windows_shell {

// Starts the input monitor's thread on GetAsyncKeyState and the precise wall clock.
Result<std::unique_ptr<InputMonitorThread>> start_input_monitor(Application& app, InputMonitor::Shared shared);

} // namespace plumwick::windows_shell
