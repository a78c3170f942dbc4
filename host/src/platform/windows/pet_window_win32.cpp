/*
 * Creates and drives the pet window. Its window procedure finds the PetWindow through the user
 * data and reports size changes and destruction through callbacks. Each public operation runs on
 * the message loop and first checks window_, which only the loop clears on WM_DESTROY. Calls after
 * closing therefore return an error instead of using a dead handle. Click-through changes are
 * posted rather than awaited.
 */
#include "platform/windows/pet_window_win32.hpp"

#include "core/identity.hpp"
#include "platform/windows/main_thread.hpp"
#include "platform/windows/monitors_win32.hpp"
#include "platform/windows/win32_text.hpp"

namespace plumwick::windows_shell {

namespace {

constexpr wchar_t kClassName[] = L"PlumwickPetWindow";
// The window's size before the setup step places it, in logical pixels.
constexpr int kInitialWidth = 1920;
constexpr int kInitialHeight = 1080;
constexpr int kAppIconResource = 1;

Error closed() { return Error{"the pet window is closed"}; }

} // namespace

Result<std::unique_ptr<PetWindow>> PetWindow::create(Callbacks callbacks) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = &PetWindow::procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kAppIconResource));
    window_class.lpszClassName = kClassName;
    // An already registered class is accepted, so a second pet window can be created in the same
    // process.
    if (!RegisterClassExW(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return win32_error("cannot register the pet window's class");

    // The object exists before its window, so CreateWindowExW can pass its address to WM_NCCREATE
    // through the last argument.
    std::unique_ptr<PetWindow> pet(new PetWindow(std::move(callbacks)));
    // The initial size is scaled by the system DPI: at 144 DPI the window starts at 2880 by 1620
    // pixels.
    double scale = GetDpiForSystem() / 96.0;
    HWND window = CreateWindowExW(kExtendedStyle, kClassName, widen(identity::kProductName).c_str(), WS_POPUP, 0, 0,
                                  int(kInitialWidth * scale), int(kInitialHeight * scale), nullptr, nullptr,
                                  instance, pet.get());
    if (!window) return win32_error("cannot create the pet window");
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    return pet;
}

PetWindow::~PetWindow() {
    if (window_) {
        // Clearing the user data first sends WM_DESTROY to DefWindowProcW, so destroying from here
        // neither calls `closed` nor touches the object being destroyed.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

LRESULT CALLBACK PetWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Messages that arrive before WM_NCCREATE find no user data and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<PetWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<PetWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->handle_message(message, wparam, lparam) : DefWindowProcW(window, message, wparam, lparam);
}

LRESULT PetWindow::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_SIZE:
        if (callbacks_.resized) {
            RECT client{};
            GetClientRect(window_, &client);
            // The client rectangle is passed so that the page can cover the drawable area.
            callbacks_.resized(client);
        }
        return 0;
    case WM_DPICHANGED: {
        // The suggested rectangle keeps the window's logical size; the pet
        // window instead keeps covering its whole monitor in physical pixels.
        RECT monitor = monitor_rectangle_of(window_);
        // For example, moving to a monitor of 1920 by 1080 physical pixels sizes the window to
        // exactly that rectangle, whatever the new DPI.
        SetWindowPos(window_, nullptr, monitor.left, monitor.top, monitor.right - monitor.left,
                     monitor.bottom - monitor.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DESTROY: {
        // Nothing intercepts closing: closing the only window ends the program.
        window_ = nullptr;
        // Called after window_ is cleared, so anything the callback triggers sees a closed window.
        if (callbacks_.closed) callbacks_.closed();
        return 0;
    }
    default:
        return DefWindowProcW(window_, message, wparam, lparam);
    }
}

std::string_view PetWindow::label() const { return identity::kPetWindowLabel; }

Status PetWindow::show() {
    return run_on_main([this]() -> Status {
        if (!window_) return closed();
        ShowWindow(window_, SW_SHOW);
        return success();
    });
}

Status PetWindow::hide() {
    return run_on_main([this]() -> Status {
        if (!window_) return closed();
        ShowWindow(window_, SW_HIDE);
        return success();
    });
}

Status PetWindow::set_focus() {
    return run_on_main([this]() -> Status {
        if (!window_) return closed();
        // The system's foreground rules can refuse the request; SetFocus runs only when it
        // succeeded.
        if (!SetForegroundWindow(window_)) return Error{"the system refused the focus"};
        SetFocus(window_);
        return success();
    });
}

Result<bool> PetWindow::is_visible() {
    return run_on_main([this]() -> Result<bool> {
        if (!window_) return closed();
        return bool(IsWindowVisible(window_));
    });
}

Result<Position> PetWindow::outer_position() {
    return run_on_main([this]() -> Result<Position> {
        RECT r{};
        // A failed GetWindowRect is reported as a closed window.
        if (!window_ || !GetWindowRect(window_, &r)) return closed();
        return Position{int32_t(r.left), int32_t(r.top)};
    });
}

Result<Size> PetWindow::inner_size() {
    return run_on_main([this]() -> Result<Size> {
        RECT r{};
        if (!window_ || !GetClientRect(window_, &r)) return closed();
        return Size{uint32_t(r.right - r.left), uint32_t(r.bottom - r.top)};
    });
}

Result<double> PetWindow::scale_factor() {
    return run_on_main([this]() -> Result<double> {
        if (!window_) return closed();
        return GetDpiForWindow(window_) / 96.0;
    });
}

Status PetWindow::set_position(Position position) {
    return run_on_main([this, position]() -> Status {
        if (!window_) return closed();
        // SWP_NOSIZE ignores the zero width and height, so only the position changes while the
        // z-order and activation stay as they were.
        if (!SetWindowPos(window_, nullptr, position.x, position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE))
            return win32_error("cannot move the pet window");
        return success();
    });
}

Status PetWindow::set_size(Size size) {
    return run_on_main([this, size]() -> Status {
        if (!window_) return closed();
        // SWP_NOMOVE ignores the zero coordinates, so only the size changes.
        if (!SetWindowPos(window_, nullptr, 0, 0, int(size.width), int(size.height),
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE))
            return win32_error("cannot resize the pet window");
        return success();
    });
}

Result<std::vector<MonitorDescription>> PetWindow::monitors() {
    return run_on_main([this]() -> Result<std::vector<MonitorDescription>> {
        if (!window_) return closed();
        return list_monitors();
    });
}

LONG_PTR PetWindow::click_through_style(LONG_PTR style, bool ignore) {
    constexpr LONG_PTR bits = WS_EX_LAYERED | WS_EX_TRANSPARENT;
    // For example, with `ignore` true both WS_EX_LAYERED and WS_EX_TRANSPARENT are added; with
    // false both are removed, and the other bits are kept.
    return ignore ? style | bits : style & ~bits;
}

Status PetWindow::set_ignore_cursor_events(bool ignore) {
    // Posted, not awaited: the input monitor's thread calls this and must not wait for the loop.
    if (!post_to_main([this, ignore] {
            // The window may close between posting and running, so the check happens on the loop.
            if (!window_) return;
            LONG_PTR style = GetWindowLongPtrW(window_, GWL_EXSTYLE);
            LONG_PTR wanted = click_through_style(style, ignore);
            // Writing only on a change avoids restyling the window on every pointer poll.
            if (wanted != style) SetWindowLongPtrW(window_, GWL_EXSTYLE, wanted);
        }))
        return Error{"the event loop has ended"};
    return success();
}

} // namespace plumwick::windows_shell
