#pragma once

#include "core/geometry.hpp"

#include <windows.h>

#include <vector>

namespace plumwick::windows_shell {

// The monitors in the order EnumDisplayMonitors lists them, each with its
// device name, full rectangle in physical pixels and effective DPI ÷ 96.
std::vector<MonitorDescription> list_monitors();

// The whole rectangle of the monitor that holds most of `window`.
RECT monitor_rectangle_of(HWND window);

} // namespace plumwick::windows_shell
