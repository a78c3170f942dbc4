#pragma once

#include <cstdint>

namespace plumwick {

// The taskbar-hiding rule in the Windows form: the extended window style with
// the app-window bit cleared and the tool-window bit set.
constexpr uint32_t kWsExAppWindow = 0x00040000;
constexpr uint32_t kWsExToolWindow = 0x00000080;
constexpr uint32_t tool_window_style(uint32_t style) {
    return (style & ~(kWsExAppWindow | kWsExToolWindow)) | kWsExToolWindow;
}

} // namespace plumwick
