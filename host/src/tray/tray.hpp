#pragma once

#include "core/result.hpp"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace plumwick {

class Application;
struct FullscreenState;

// One plain text item of the tray menu. An item whose `parent` names another
// sits in that item's submenu; the list keeps a submenu's items after it.
struct TrayMenuItem {
    std::string_view id;
    std::string_view label;
    bool enabled;
    std::string_view parent = {};
};

enum class TrayMouseButton { left, middle, right };
enum class TrayButtonState { down, up };
enum class TrayIconEventKind { click, double_click, enter, move, leave };

// A notification from the tray icon itself (not from its menu).
struct TrayIconEvent {
    TrayIconEventKind kind;
    TrayMouseButton button;
    TrayButtonState state;
};

// Everything a backend needs to put the icon up. The image is the
// backend's own application icon.
struct TrayDefinition {
    std::string_view tooltip;
    std::span<const TrayMenuItem> items;
    std::function<void(std::string_view item_id)> on_menu_choice;
    std::function<void(const TrayIconEvent&)> on_icon_event;
};

// The desktop's notification area. The icon stays until the process ends.
class TrayHost {
public:
    virtual ~TrayHost() = default;
    virtual Status create(const TrayDefinition& definition) = 0;
};

// The items of the tray menu, top to bottom, a submenu's items after it.
std::span<const TrayMenuItem> tray_menu_items();

// What choosing an item does: forwarded ids show the pet and then tell the
// page with `tray-action`; the do-not-disturb choices only tell the page (a
// hidden pet stays hidden); `hide` and `quit` are handled here; anything
// else does nothing.
void handle_tray_menu_choice(Application& app, std::string_view item_id);

// The left button's release over the icon toggles the pet (see
// toggle_or_call_back_pet); every other notification is ignored (the right
// button's menu is the backend's job).
void handle_tray_icon_event(Application& app, const FullscreenState& state, const TrayIconEvent& event);

// Puts up the icon with the menu and both handlers bound to `app`.
Status build_tray(Application& app, const FullscreenState& state, TrayHost& host);

} // namespace plumwick
