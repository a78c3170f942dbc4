#pragma once

#include <windows.h>

#include <functional>

namespace plumwick::windows_shell {

// A window that is never shown, only there to receive messages (posted
// work, hot keys, tray notifications). Message-only windows miss broadcasts
// such as TaskbarCreated, so `Kind::hidden_top_level` exists for the tray.
class MessageWindow {
public:
    // Messages the handler does not take go to `DefWindowProcW`.
    using Handler = std::function<LRESULT(HWND, UINT message, WPARAM, LPARAM)>;
    enum class Kind { message_only, hidden_top_level };

    MessageWindow(Kind kind, Handler handler);
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    HWND handle() const { return window_; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM, LPARAM);

    Handler handler_;
    HWND window_ = nullptr;
};

} // namespace plumwick::windows_shell
