#include "tray/tray.hpp"

#include "core/application.hpp"
#include "core/identity.hpp"
#include "window/window_routines.hpp"

#include <algorithm>
#include <array>

namespace plumwick {

namespace {

// Ten U+2500 characters: the dividers are disabled items, not separators.
constexpr std::string_view kDivider = "──────────";

constexpr std::array<TrayMenuItem, 11> kItems{{
    {"show", "显示宠物", true},
    {"tasks", "任务面板", true},
    {"chat", "AI 对话", true},
    {"briefing", "今日简报", true},
    {"settings", "设置", true},
    {"web", "控制后台", true},
    {"sep1", kDivider, false},
    {"mini", "迷你模式", true},
    {"hide", "隐藏宠物", true},
    {"sep2", kDivider, false},
    {"quit", "退出", true},
}};

constexpr std::array<std::string_view, 7> kForwardedIds{"show", "tasks", "chat", "briefing",
                                                         "settings", "web", "mini"};

} // namespace

std::span<const TrayMenuItem> tray_menu_items() { return kItems; }

void handle_tray_menu_choice(Application& app, std::string_view item_id) {
    if (std::ranges::find(kForwardedIds, item_id) != kForwardedIds.end()) {
        // The window is up and focused before the page hears of the choice.
        show_pet_window(app);
        app.emit("tray-action", Json(item_id));
    } else if (item_id == "hide") {
        hide_pet_window(app);
    } else if (item_id == "quit") {
        quit_program(app);
    }
}

void handle_tray_icon_event(Application& app, const TrayIconEvent& event) {
    if (event.kind == TrayIconEventKind::click && event.button == TrayMouseButton::left &&
        event.state == TrayButtonState::up)
        toggle_pet_window(app);
}

Status build_tray(Application& app, TrayHost& host) {
    return host.create({
        .tooltip = identity::kProductName,
        .items = tray_menu_items(),
        .on_menu_choice = [&app](std::string_view id) { handle_tray_menu_choice(app, id); },
        .on_icon_event = [&app](const TrayIconEvent& event) { handle_tray_icon_event(app, event); },
    });
}

} // namespace plumwick
