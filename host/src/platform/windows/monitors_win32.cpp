/*
 * Describes the system's monitors (device name, rectangle in physical pixels and scale factor) and
 * finds the monitor a window sits on.
 */
#include "platform/windows/monitors_win32.hpp"

#include "platform/windows/win32_text.hpp"

#include <shellscalingapi.h>

namespace plumwick::windows_shell {

namespace {

constexpr double kBaseDpi = 96.0;

MonitorDescription describe(HMONITOR monitor) {
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    MonitorDescription description;
    // If the monitor cannot be queried, the description keeps its default position, size and name.
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT& r = info.rcMonitor;
        description.position = {int32_t(r.left), int32_t(r.top)};
        description.size = {uint32_t(r.right - r.left), uint32_t(r.bottom - r.top)};
        if (info.szDevice[0]) description.name = narrow(info.szDevice);
    }
    UINT dpi_x = 0, dpi_y = 0;
    if (SUCCEEDED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y)) && dpi_x > 0)
        description.scale_factor = dpi_x / kBaseDpi;
    return description;
}

} // namespace

std::vector<MonitorDescription> list_monitors() {
    std::vector<MonitorDescription> list;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
            // The captureless lambda converts to the enumeration callback, the list travels
            // through the LPARAM, and returning TRUE moves on to the next monitor.
            reinterpret_cast<std::vector<MonitorDescription>*>(data)->push_back(describe(monitor));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&list));
    return list;
}

RECT monitor_rectangle_of(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // A window on no monitor falls back to the primary one; rcMonitor is the whole monitor,
    // taskbar area included.
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcMonitor;
}

} // namespace plumwick::windows_shell
