/*
 * Puts an icon in the notification area with a popup menu built from a flat list of items, and
 * routes the icon's messages to the tray definition's callbacks. create builds the menu, giving a
 * submenu to any item that another item names as its parent, then fills in the icon data and adds
 * the icon. After that, the hidden window's handler shows the menu on a context-menu notification,
 * turns other mouse notifications into icon events, and adds the icon again when Explorer
 * announces a new taskbar.
 */
#include "platform/windows/tray_win32.hpp"

#include "platform/windows/win32_text.hpp"

#include <algorithm>
#include <shellapi.h>

namespace plumwick::windows_shell {

namespace {

// The callback message is based on WM_APP, so it cannot collide with system window messages.
constexpr UINT kIconCallback = WM_APP + 2;
constexpr UINT kIconId = 1;
constexpr int kAppIconResource = 1;

} // namespace

std::optional<TrayIconEvent> tray_icon_event(UINT notification) {
    using enum TrayIconEventKind;
    switch (notification) {
    case WM_LBUTTONDOWN: return TrayIconEvent{click, TrayMouseButton::left, TrayButtonState::down};
    case WM_LBUTTONUP: return TrayIconEvent{click, TrayMouseButton::left, TrayButtonState::up};
    case WM_RBUTTONDOWN: return TrayIconEvent{click, TrayMouseButton::right, TrayButtonState::down};
    case WM_RBUTTONUP: return TrayIconEvent{click, TrayMouseButton::right, TrayButtonState::up};
    case WM_MBUTTONDOWN: return TrayIconEvent{click, TrayMouseButton::middle, TrayButtonState::down};
    case WM_MBUTTONUP: return TrayIconEvent{click, TrayMouseButton::middle, TrayButtonState::up};
    case WM_LBUTTONDBLCLK: return TrayIconEvent{double_click, TrayMouseButton::left, TrayButtonState::down};
    case WM_RBUTTONDBLCLK: return TrayIconEvent{double_click, TrayMouseButton::right, TrayButtonState::down};
    case WM_MOUSEMOVE: return TrayIconEvent{move, TrayMouseButton::left, TrayButtonState::up};
    case NIN_POPUPOPEN: return TrayIconEvent{enter, TrayMouseButton::left, TrayButtonState::up};
    case NIN_POPUPCLOSE: return TrayIconEvent{leave, TrayMouseButton::left, TrayButtonState::up};
    default: return std::nullopt;
    }
}

std::optional<std::string_view> tray_item_for_command(std::span<const TrayMenuItem> items, UINT command) {
    // TrackPopupMenu returns 0 when nothing was chosen. With three items, command 3 maps to
    // items[2].id, while 0 or 4 map to nothing.
    if (command == 0 || command > items.size()) return std::nullopt;
    return items[command - 1].id;
}

Win32Tray::Win32Tray() {
    // The same name always yields the same message id across the system; 0 means registration
    // failed, which handle guards against.
    taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
    // A hidden top-level window is used because the TaskbarCreated broadcast reaches only
    // top-level windows, never message-only ones.
    window_ = std::make_unique<MessageWindow>(
        MessageWindow::Kind::hidden_top_level,
        [this](HWND window, UINT message, WPARAM wparam, LPARAM lparam) { return handle(window, message, wparam, lparam); });
}

Win32Tray::~Win32Tray() {
    remove();
    if (menu_) DestroyMenu(menu_);
}

Status Win32Tray::create(const TrayDefinition& definition) {
    if (!window_->handle()) return win32_error("cannot create the tray icon's window");
    definition_ = definition;
    // The items are kept so that a chosen command can be turned back into its id after the menu
    // closes.
    items_.assign(definition.items.begin(), definition.items.end());
    menu_ = CreatePopupMenu();
    if (!menu_) return win32_error("cannot create the tray menu");
    for (size_t i = 0; i < items_.size(); ++i) {
        // Items with a parent appear only inside their parent's submenu. This gives one level of
        // nesting: a child is appended as a plain entry even when it has children of its own.
        if (!items_[i].parent.empty()) continue;
        // Dividers are plain items, greyed, not native separators.
        UINT flags = MF_STRING | (items_[i].enabled ? MF_ENABLED : MF_GRAYED);
        // The command is the item's position plus one, so items_[0] gives 1 and 0 stays free for
        // "nothing chosen".
        UINT_PTR command = i + 1;
        // A submenu's items keep their place in the list as their command; the
        // submenu goes with the menu when it is destroyed.
        if (std::ranges::any_of(items_, [&](const TrayMenuItem& item) { return item.parent == items_[i].id; })) {
            HMENU submenu = CreatePopupMenu();
            if (!submenu) return win32_error("cannot create the tray submenu " + std::string(items_[i].id));
            for (size_t k = 0; k < items_.size(); ++k)
                if (items_[k].parent == items_[i].id)
                    AppendMenuW(submenu, MF_STRING | (items_[k].enabled ? MF_ENABLED : MF_GRAYED), k + 1,
                                widen(items_[k].label).c_str());
            flags |= MF_POPUP;
            // With MF_POPUP the id argument carries the submenu handle, so the parent entry itself
            // has no command to return.
            command = reinterpret_cast<UINT_PTR>(submenu);
        }
        if (!AppendMenuW(menu_, flags, command, widen(items_[i].label).c_str()))
            return win32_error("cannot create the tray menu item " + std::string(items_[i].id));
    }

    icon_.cbSize = sizeof icon_;
    icon_.hWnd = window_->handle();
    icon_.uID = kIconId;
    // Under version 4 the standard tooltip shows only when NIF_SHOWTIP is set.
    icon_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    icon_.uCallbackMessage = kIconCallback;
    // Loads icon resource 1 of the executable at the system's small-icon size.
    icon_.hIcon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kAppIconResource),
                                                IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    // The text is cut to one less than szTip's capacity so that the terminating null still fits.
    std::wstring tip = widen(definition.tooltip).substr(0, std::size(icon_.szTip) - 1);
    wcsncpy(icon_.szTip, tip.c_str(), std::size(icon_.szTip));
    if (!add_icon()) return win32_error("cannot add the tray icon");
    return success();
}

bool Win32Tray::add_icon() {
    if (!Shell_NotifyIconW(NIM_ADD, &icon_)) return false;
    shown_ = true;
    // Version 4 is requested only after the icon has been added. It changes the callback's lParam
    // so that the notification sits in the low word, which handle relies on.
    icon_.uVersion = NOTIFYICON_VERSION_4;
    Shell_NotifyIconW(NIM_SETVERSION, &icon_);
    return true;
}

void Win32Tray::remove() {
    // The flag makes a second call, or a call before the icon was added, do nothing.
    if (!shown_) return;
    shown_ = false;
    Shell_NotifyIconW(NIM_DELETE, &icon_);
}

void Win32Tray::show_menu() {
    POINT at{};
    GetCursorPos(&at);
    // Without the foreground the menu would stay open after a click elsewhere.
    SetForegroundWindow(window_->handle());
    // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND, and
    // TPM_NONOTIFY suppresses menu notifications to the window.
    UINT command = UINT(TrackPopupMenu(menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0,
                                       window_->handle(), nullptr));
    // An empty message posted after the menu closes lets the next popup dismiss correctly after
    // the foreground switch above.
    PostMessageW(window_->handle(), WM_NULL, 0, 0);
    if (auto id = tray_item_for_command(items_, command); id && definition_.on_menu_choice)
        definition_.on_menu_choice(*id);
}

LRESULT Win32Tray::handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kIconCallback) {
        // Under version 4 the low word of lParam holds the notification and the high word holds
        // the icon id.
        UINT notification = LOWORD(lparam);
        // The context-menu notification is handled before tray_icon_event, so opening the menu is
        // never also reported as an icon event.
        if (notification == WM_CONTEXTMENU) {
            show_menu();
        } else if (auto event = tray_icon_event(notification); event && definition_.on_icon_event) {
            definition_.on_icon_event(*event);
        }
        return 0;
    }
    // Explorer restarted: the notification area is new and empty.
    if (message == taskbar_created_ && taskbar_created_ != 0) {
        if (shown_) {
            // The flag is cleared so that a failed re-add leaves shown_ false; add_icon sets it
            // again on success.
            shown_ = false;
            add_icon();
        }
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

} // namespace plumwick::windows_shell
