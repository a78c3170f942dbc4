/*
 * Defines the tray menu and turns menu choices and icon clicks into actions on the application.
 * The item table fixes the menu order. Choices are sorted using the two id lists, while hide and
 * quit call the window routines directly. build_tray hands both handlers to the backend.
 */
#include "tray/tray.hpp"

#include "core/application.hpp"
#include "core/identity.hpp"
#include "fullscreen/fullscreen_state.hpp"
#include "window/window_routines.hpp"

#include <algorithm>
#include <array>

namespace plumwick {

namespace {

// Ten U+2500 characters: the dividers are disabled items, not separators.
constexpr std::string_view kDivider = "──────────";

// The items whose parent is "dnd" form its submenu and follow it. Choosing "dnd" itself, a
// divider, or any unknown id does nothing.
constexpr std::array<TrayMenuItem, 16> kItems{{
    {"show", "显示宠物", true},
    {"tasks", "任务面板", true},
    {"chat", "AI 对话", true},
    {"briefing", "今日简报", true},
    {"history", "消息记录", true},
    {"settings", "设置", true},
    {"web", "控制后台", true},
    {"sep1", kDivider, false},
    {"mini", "迷你模式", true},
    {"dnd", "免打扰", true},
    {"dnd-1h", "1 小时", true, "dnd"},
    {"dnd-tomorrow", "到明早 8:00", true, "dnd"},
    {"dnd-off", "恢复提醒", true, "dnd"},
    {"hide", "隐藏宠物", true},
    {"sep2", kDivider, false},
    {"quit", "退出", true},
}};

constexpr std::array<std::string_view, 8> kForwardedIds{"show",     "tasks", "chat", "briefing",
                                                         "history", "settings", "web", "mini"};
// Nothing to see: the pet stays as it is, hidden or not, and the focus where it is.
constexpr std::array<std::string_view, 3> kQuietIds{"dnd-1h", "dnd-tomorrow", "dnd-off"};

} // namespace

std::span<const TrayMenuItem> tray_menu_items() { return kItems; }

void handle_tray_menu_choice(Application& app, std::string_view item_id) {
    if (std::ranges::find(kForwardedIds, item_id) != kForwardedIds.end()) {
        // The window is up and focused before the page hears of the choice.
        show_pet_window(app);
        // The payload is the chosen id itself, for example "tasks".
        app.emit("tray-action", Json(item_id));
    } else if (std::ranges::find(kQuietIds, item_id) != kQuietIds.end()) {
        app.emit("tray-action", Json(item_id));
    } else if (item_id == "hide") {
        hide_pet_window(app);
    } else if (item_id == "quit") {
        quit_program(app);
    }
}

void handle_tray_icon_event(Application& app, const FullscreenState& state, const TrayIconEvent& event) {
    // Only the left button's release counts, so one press and release give one toggle, not two.
    if (event.kind == TrayIconEventKind::click && event.button == TrayMouseButton::left &&
        event.state == TrayButtonState::up)
        toggle_or_call_back_pet(app, state);
}

Status build_tray(Application& app, const FullscreenState& state, TrayHost& host) {
    // The handlers capture app and state by reference, so both must stay alive as long as the icon
    // does, which is until the process ends.
    return host.create({
        .tooltip = identity::kProductName,
        .items = tray_menu_items(),
        .on_menu_choice = [&app](std::string_view id) { handle_tray_menu_choice(app, id); },
        .on_icon_event = [&app, &state](const TrayIconEvent& event) { handle_tray_icon_event(app, state, event); },
    });
}

} // namespace plumwick
