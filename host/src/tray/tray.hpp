#pragma once

#include "core/result.hpp"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace plumwick {

class Application;

// One plain text item of the tray menu.
struct TrayMenuItem {
    std::string_view id;
    std::string_view label;
    bool enabled;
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

// The eleven items of the tray menu, top to bottom.
std::span<const TrayMenuItem> tray_menu_items();

// What choosing an item does: forwarded ids show the pet and then tell the
// page with `tray-action`; `hide` and `quit` are handled here; anything
// else does nothing.
void handle_tray_menu_choice(Application& app, std::string_view item_id);

// The left button's release over the icon toggles the pet; every other
// notification is ignored (the right button's menu is the backend's job).
void handle_tray_icon_event(Application& app, const TrayIconEvent& event);

// Puts up the icon with the menu and both handlers bound to `app`.
Status build_tray(Application& app, TrayHost& host);

} // namespace plumwick
