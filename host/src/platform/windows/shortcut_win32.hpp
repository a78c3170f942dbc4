#pragma once

#include "shortcut/global_shortcut.hpp"
#include "platform/windows/message_window.hpp"

#include <windows.h>

#include <functional>
#include <memory>

namespace plumwick::windows_shell {

// Lets one press through per physical press of the shortcut's key. Windows
// honours MOD_NOREPEAT; Wine 8 ignores it and reports a held combination
// again and again, so a report while the key has stayed down since the last
// accepted one is dropped.
class HeldKeyFilter {
public:
    // A hot-key report arrived; true when it counts as a press.
    bool accept() {
        if (held_) return false;
        held_ = true;
        return true;
    }
    // The key's state, polled while a press is held.
    void key_state(bool down) {
        if (!down) held_ = false;
    }
    bool held() const { return held_; }

private:
    bool held_ = false;
};

// System-wide hot keys through RegisterHotKey, without auto-repeat.
class Win32GlobalShortcuts final : public GlobalShortcuts {
public:
    using KeyDown = std::function<bool(int virtual_key)>;

    explicit Win32GlobalShortcuts(KeyDown key_down = nullptr);
    ~Win32GlobalShortcuts() override;

    // One shortcut at a time is all the program needs.
    Status register_shortcut(const Shortcut& shortcut, std::function<void(ShortcutState)> handler) override;

private:
    LRESULT handle(HWND window, UINT message, WPARAM, LPARAM);

    KeyDown key_down_;
    std::unique_ptr<MessageWindow> window_;
    std::function<void(ShortcutState)> handler_;
    int key_ = 0;
    bool registered_ = false;
    HeldKeyFilter filter_;
};

} // namespace plumwick::windows_shell
