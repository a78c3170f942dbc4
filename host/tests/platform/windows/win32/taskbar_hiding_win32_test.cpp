/*
 * Checks keep_out_of_taskbar on real windows owned by this process. Visible windows that lack the
 * tool-window style gain it and lose the app-window style, and they are visible again afterwards.
 * Hidden windows and windows that are already tool windows keep their styles exactly. The desktop
 * window does not count as belonging to this process.
 */
#include "platform/windows/taskbar_hiding_win32.hpp"

#include <gtest/gtest.h>

#include <windows.h>

using namespace plumwick;
using namespace plumwick::windows_shell;

namespace {

HWND make_window(DWORD extended_style, bool visible) {
    // The static initializer registers the window class only once, however many windows are made.
    static const bool registered = [] {
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = DefWindowProcW;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = L"TaskbarHidingTest";
        return RegisterClassW(&window_class) != 0;
    }();
    (void)registered;
    HWND window = CreateWindowExW(extended_style, L"TaskbarHidingTest", L"test", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // SW_SHOWNOACTIVATE shows the window without taking focus from the test.
    if (visible) ShowWindow(window, SW_SHOWNOACTIVATE);
    return window;
}

DWORD extended_style(HWND window) { return DWORD(GetWindowLongW(window, GWL_EXSTYLE)); }

} // namespace

TEST(Win32TaskbarHiding, TurnsOwnVisibleAppWindowsIntoToolWindowsAndLeavesTheRestAlone) {
    HWND app_window = make_window(WS_EX_APPWINDOW, true);
    HWND plain = make_window(0, true);
    HWND hidden = make_window(WS_EX_APPWINDOW, false);
    HWND tool = make_window(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, true);
    // The styles are saved beforehand so the untouched windows can be compared bit for bit.
    DWORD hidden_before = extended_style(hidden), tool_before = extended_style(tool);

    Win32TopLevelWindows windows;
    keep_out_of_taskbar(windows);

    for (HWND changed : {app_window, plain}) {
        EXPECT_TRUE(extended_style(changed) & WS_EX_TOOLWINDOW);
        EXPECT_FALSE(extended_style(changed) & WS_EX_APPWINDOW);
        EXPECT_TRUE(IsWindowVisible(changed)) << "shown again after the style change";
    }
    EXPECT_EQ(extended_style(hidden), hidden_before);
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_EQ(extended_style(tool), tool_before);
    EXPECT_FALSE(windows.belongs_to_this_process(reinterpret_cast<uintptr_t>(GetDesktopWindow())));

    for (HWND window : {app_window, plain, hidden, tool}) DestroyWindow(window);
}
