/*
 * Backs the taskbar-hiding routine with Win32 calls on real top-level windows, whose handles
 * travel as integer ids, and runs that routine on a detached thread that sleeps for its pauses.
 */
#include "platform/windows/taskbar_hiding_win32.hpp"

#include <windows.h>

#include <system_error>
#include <thread>

namespace plumwick::windows_shell {

namespace {

// Reverses the cast in list: an id is the handle's value held as an integer.
HWND handle_of(TopLevelWindows::Id window) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(window)); }

} // namespace

std::vector<TopLevelWindows::Id> Win32TopLevelWindows::list() {
    std::vector<Id> windows;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            reinterpret_cast<std::vector<Id>*>(data)->push_back(reinterpret_cast<uintptr_t>(window));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

bool Win32TopLevelWindows::belongs_to_this_process(Id window) {
    DWORD process = 0;
    GetWindowThreadProcessId(handle_of(window), &process);
    return process == GetCurrentProcessId();
}

bool Win32TopLevelWindows::is_visible(Id window) { return IsWindowVisible(handle_of(window)) != FALSE; }

TopLevelWindows::Hints Win32TopLevelWindows::hints(Id window) {
    auto style = uint32_t(GetWindowLongW(handle_of(window), GWL_EXSTYLE));
    // A window counts as kept out of the taskbar only when its style already equals the
    // tool-window form, so one test gives both hints.
    bool tool_window = tool_window_style(style) == style;
    return {.skip_taskbar = tool_window, .skip_pager = tool_window};
}

// Whatever hints are passed, the window gets the tool-window style.
void Win32TopLevelWindows::set_hints(Id window, Hints) {
    HWND handle = handle_of(window);
    auto style = uint32_t(GetWindowLongW(handle, GWL_EXSTYLE));
    ShowWindow(handle, SW_HIDE);
    SetWindowLongW(handle, GWL_EXSTYLE, LONG(tool_window_style(style)));
    ShowWindow(handle, SW_SHOW);
}

Status start_taskbar_hiding() {
    try {
        std::thread([] {
            Win32TopLevelWindows windows;
            run_taskbar_hiding(windows, [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); });
        }).detach();
    } catch (const std::system_error& error) {
        return Error{std::string("cannot start the taskbar-hiding thread: ") + error.what()};
    }
    return success();
}

} // namespace plumwick::windows_shell
