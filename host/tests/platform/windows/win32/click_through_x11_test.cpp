// Click-through seen from the X server: xdotool clicks on the real display,
// as a person's mouse would, and the test checks which window got the click.
#include "platform/windows/main_thread.hpp"
#include "platform/windows/pet_window_win32.hpp"

#include "message_loop.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

using namespace plumwick;
using namespace plumwick::windows_shell;

namespace {

// Wine starts a Unix program when CreateProcessW is given one.
bool run_xdotool(const std::wstring& arguments) {
    std::wstring line = L"Z:\\usr\\bin\\xdotool " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// Counts the left-button presses a window gets.
class CountingWindow {
public:
    CountingWindow(const wchar_t* class_name, RECT area) {
        WNDCLASSW type{};
        type.lpfnWndProc = procedure;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = class_name;
        RegisterClassW(&type);
        window_ = CreateWindowExW(0, class_name, L"below", WS_POPUP | WS_VISIBLE, area.left, area.top,
                                  area.right - area.left, area.bottom - area.top, nullptr, nullptr,
                                  type.hInstance, nullptr);
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~CountingWindow() { DestroyWindow(window_); }
    int presses = 0;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
        if (message == WM_LBUTTONDOWN)
            if (auto* self = reinterpret_cast<CountingWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
                ++self->presses;
        return DefWindowProcW(window, message, w, l);
    }
    HWND window_ = nullptr;
};

// Counts the presses that reach the pet window, around its own procedure.
WNDPROC pet_procedure = nullptr;
int pet_presses = 0;
LRESULT CALLBACK counting_pet_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_LBUTTONDOWN) ++pet_presses;
    return CallWindowProcW(pet_procedure, window, message, w, l);
}

// The scale run-wine-tests.sh set for the prefix (LogPixels ÷ 96).
double expected_scale() {
    const char* scale = std::getenv("PLUMWICK_TEST_SCALE");
    return scale ? std::atof(scale) : 1.0;
}

} // namespace

TEST(ClickThroughOnTheDisplay, AClickReachesTheWindowBelowOnlyWhileTheSwitchIsSet) {
    adopt_main_thread();
    // The window below is there first, as a desktop window would be; the pet
    // window, topmost, covers it and the whole monitor.
    CountingWindow below(L"PlumwickClickTarget", {200, 200, 600, 600});
    auto created = PetWindow::create({.resized = nullptr, .closed = nullptr});
    ASSERT_TRUE(created) << created.error().message;
    auto pet = std::move(created).value();
    auto monitors = pet->monitors();
    ASSERT_TRUE(monitors && !monitors->empty());
    const MonitorDescription& first = monitors->front();
    EXPECT_DOUBLE_EQ(first.scale_factor, expected_scale());

    ASSERT_TRUE(pet->set_position(first.position));
    ASSERT_TRUE(pet->set_size(first.size));
    ASSERT_TRUE(pet->show());
    RECT covered{};
    GetWindowRect(pet->handle(), &covered);
    EXPECT_EQ(covered.left, first.position.x);
    EXPECT_EQ(covered.right - covered.left, LONG(first.size.width)) << "the window is still exactly the monitor";
    EXPECT_EQ(covered.bottom - covered.top, LONG(first.size.height));
    pet_procedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(pet->handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(counting_pet_procedure)));
    pump_messages_until([] { return false; }, std::chrono::milliseconds(300));

    ASSERT_TRUE(pet->set_ignore_cursor_events(true));
    pump_messages_until([] { return false; }, std::chrono::milliseconds(300));
    ASSERT_TRUE(run_xdotool(L"mousemove 400 400 click 1")) << "cannot start xdotool";
    EXPECT_TRUE(pump_messages_until([&] { return below.presses == 1; })) << "the click did not pass through";
    EXPECT_EQ(pet_presses, 0);

    ASSERT_TRUE(pet->set_ignore_cursor_events(false));
    pump_messages_until([] { return false; }, std::chrono::milliseconds(300));
    ASSERT_TRUE(run_xdotool(L"mousemove 410 410 click 1"));
    EXPECT_TRUE(pump_messages_until([] { return pet_presses == 1; })) << "the pet did not get the click";
    EXPECT_EQ(below.presses, 1);
}
