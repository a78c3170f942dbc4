#pragma once

#include "tray/tray.hpp"
#include "platform/windows/message_window.hpp"

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plumwick::windows_shell {

// What a version-4 notification of the icon means, from the message in the
// low word of its lParam; nothing for messages the tray logic has no kind for.
std::optional<TrayIconEvent> tray_icon_event(UINT notification);

// The menu's command ids are the items' positions plus one; 0 is "nothing chosen".
std::optional<std::string_view> tray_item_for_command(std::span<const TrayMenuItem> items, UINT command);

// The notification-area icon with its menu. The icon is removed when this
// goes away or `remove` is called, and put back after Explorer restarts.
class Win32Tray final : public TrayHost {
public:
    Win32Tray();
    ~Win32Tray() override;

    Status create(const TrayDefinition& definition) override;
    // Takes the icon out of the notification area; safe to call twice.
    void remove();

    HMENU menu() const { return menu_; }
    HWND window() const { return window_ ? window_->handle() : nullptr; }

private:
    LRESULT handle(HWND window, UINT message, WPARAM, LPARAM);
    bool add_icon();
    void show_menu();

    std::unique_ptr<MessageWindow> window_;
    UINT taskbar_created_ = 0;
    NOTIFYICONDATAW icon_{};
    bool shown_ = false;
    HMENU menu_ = nullptr;
    std::vector<TrayMenuItem> items_;
    TrayDefinition definition_;
};

} // namespace plumwick::windows_shell
