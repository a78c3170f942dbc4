/*
 * Creates invisible windows whose messages go to a handler function. One window class using the
 * default procedure is registered per process. Each new window is then switched to a procedure
 * that finds its MessageWindow through the window's user data.
 */
#include "platform/windows/message_window.hpp"

namespace plumwick::windows_shell {

namespace {

constexpr wchar_t kClassName[] = L"PlumwickPetMessages";

void register_class_once() {
    // The static initializer runs once, even with several threads, and a failed registration is
    // not retried.
    static const bool registered = [] {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = DefWindowProcW;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = kClassName;
        return RegisterClassExW(&window_class) != 0;
    }();
    (void)registered;
}

} // namespace

MessageWindow::MessageWindow(Kind kind, Handler handler) : handler_(std::move(handler)) {
    register_class_once();
    window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, kind == Kind::message_only ? HWND_MESSAGE : nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window_) return;
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Messages sent during creation went to DefWindowProcW. Only from here on, once the user data
    // points at this object, does the handler see them.
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MessageWindow::procedure));
}

MessageWindow::~MessageWindow() {
    if (window_) {
        // The default procedure is restored first, so the messages DestroyWindow sends never reach
        // the handler of an object being destroyed.
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcW));
        DestroyWindow(window_);
    }
}

LRESULT CALLBACK MessageWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && self->handler_) return self->handler_(window, message, wparam, lparam);
    return DefWindowProcW(window, message, wparam, lparam);
}

} // namespace plumwick::windows_shell
