/*
 * Registers one system-wide hot key on a message-only window and turns its reports into pressed
 * and released calls. A WM_HOTKEY report passes through the held-key filter, starts a timer and
 * reports a press. The timer then polls the key every 30 ms until the key is up, and at that point
 * it stops and reports the release, because no hot-key message reports the release.
 */
#include "platform/windows/shortcut_win32.hpp"

#include "platform/windows/win32_text.hpp"

namespace plumwick::windows_shell {

namespace {

constexpr int kHotKeyId = 1;
constexpr UINT_PTR kReleaseTimer = 1;
constexpr UINT kReleasePollMs = 30;

UINT modifier_flags(ShortcutModifier modifiers) {
    // MOD_NOREPEAT is always set, so holding the combination does not ask for repeated reports.
    UINT flags = MOD_NOREPEAT;
    if (has_modifier(modifiers, ShortcutModifier::control)) flags |= MOD_CONTROL;
    if (has_modifier(modifiers, ShortcutModifier::shift)) flags |= MOD_SHIFT;
    if (has_modifier(modifiers, ShortcutModifier::alt)) flags |= MOD_ALT;
    if (has_modifier(modifiers, ShortcutModifier::super)) flags |= MOD_WIN;
    return flags;
}

} // namespace

Win32GlobalShortcuts::Win32GlobalShortcuts(KeyDown key_down) : key_down_(std::move(key_down)) {
    // By default the key counts as down when the high bit of GetAsyncKeyState is set; a caller can
    // pass its own test instead.
    if (!key_down_) key_down_ = [](int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; };
    window_ = std::make_unique<MessageWindow>(
        MessageWindow::Kind::message_only,
        [this](HWND window, UINT message, WPARAM wparam, LPARAM lparam) { return handle(window, message, wparam, lparam); });
}

Win32GlobalShortcuts::~Win32GlobalShortcuts() {
    if (registered_) UnregisterHotKey(window_->handle(), kHotKeyId);
}

Status Win32GlobalShortcuts::register_shortcut(const Shortcut& shortcut, std::function<void(ShortcutState)> handler) {
    if (registered_) return Error{"only one global shortcut is supported"};
    // A null handle means the message window could not be created, so there is nothing to register
    // on.
    if (!window_->handle()) return win32_error("cannot register the global shortcut " + shortcut_text(shortcut));
    if (!RegisterHotKey(window_->handle(), kHotKeyId, modifier_flags(shortcut.modifiers), UINT(shortcut.key)))
        return win32_error("cannot register the global shortcut " + shortcut_text(shortcut) +
                           " (another program or another running copy may hold it)");
    registered_ = true;
    // Only this main key is polled for the release, not the modifiers: letting go of Ctrl alone
    // does not end the press.
    key_ = shortcut.key;
    handler_ = std::move(handler);
    return success();
}

LRESULT Win32GlobalShortcuts::handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_HOTKEY && int(wparam) == kHotKeyId) {
        // A repeated report while the key is still held returns here, before the timer is
        // restarted or the handler is called.
        if (!filter_.accept()) return 0;
        SetTimer(window, kReleaseTimer, kReleasePollMs, nullptr);
        if (handler_) handler_(ShortcutState::pressed);
        return 0;
    }
    if (message == WM_TIMER && wparam == kReleaseTimer) {
        // A key seen up clears the filter's held state, so the next hot-key report counts as a new
        // press.
        filter_.key_state(key_down_(key_));
        if (!filter_.held()) {
            KillTimer(window, kReleaseTimer);
            if (handler_) handler_(ShortcutState::released);
        }
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

} // namespace plumwick::windows_shell
