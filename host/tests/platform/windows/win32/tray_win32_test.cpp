/*
 * Builds the real tray menu from tray_menu_items and checks its layout, and also checks the pure
 * mappings from menu command numbers to item ids and from icon notifications to events. Command
 * numbers are positions in the flat item list, submenu entries included, so a command leads back
 * to its item without a separate table. remove is called twice to show that a second call is
 * harmless.
 */
#include "platform/windows/tray_win32.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plumwick;
using namespace plumwick::windows_shell;

TEST(Win32Tray, BuildsTheItemsWithGreyedTextDividersAndTheQuietSubmenu) {
    Win32Tray tray;
    ASSERT_TRUE(tray.create({.tooltip = "Plumwick Pet", .items = tray_menu_items(), .on_menu_choice = nullptr,
                             .on_icon_event = nullptr}));
    HMENU menu = tray.menu();
    ASSERT_EQ(GetMenuItemCount(menu), 13);
    // The commands are the items' places in the whole list; the submenu's three sit between.
    const UINT commands[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, UINT(-1), 14, 15, 16};
    std::vector<std::wstring> labels;
    for (int i = 0; i < 13; ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, UINT(i), text, 64, MF_BYPOSITION);
        labels.push_back(text);
        UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
        // Dividers are greyed text items rather than real separators, so MF_SEPARATOR must stay
        // clear on all thirteen items.
        bool divider = i == 7 || i == 11;
        EXPECT_EQ((state & MF_GRAYED) != 0, divider) << i;
        EXPECT_EQ(state & MF_SEPARATOR, 0u) << i;
        EXPECT_EQ(GetMenuItemID(menu, i), commands[i]) << i;
    }
    EXPECT_EQ(labels[0], L"\u663e\u793a\u5ba0\u7269");
    // A divider's label is ten copies of the same line character.
    EXPECT_EQ(labels[7], std::wstring(10, L'\u2500'));
    EXPECT_EQ(labels[12], L"\u9000\u51fa");
    HMENU quiet = GetSubMenu(menu, 9);
    ASSERT_NE(quiet, nullptr);
    ASSERT_EQ(GetMenuItemCount(quiet), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(GetMenuItemID(quiet, i), UINT(11 + i)) << i;
    tray.remove();
    tray.remove();
}

TEST(Win32Tray, MenuCommandsNameTheItemsByPosition) {
    auto items = tray_menu_items();
    struct Case {
        UINT command;
        std::optional<std::string_view> id;
    };
    // 0 and 17 fall outside the list and give no item; 11 reaches into the submenu.
    for (auto [command, id] : std::vector<Case>{{0, std::nullopt}, {1, "show"}, {2, "tasks"}, {11, "dnd-1h"},
                                                {14, "hide"}, {16, "quit"}, {17, std::nullopt}})
        EXPECT_EQ(tray_item_for_command(items, command), id) << command;
}

TEST(Win32Tray, IconNotificationsMapToTheirKinds) {
    using enum TrayIconEventKind;
    struct Case {
        UINT notification;
        std::optional<TrayIconEvent> event;
    };
    // Compares the three fields one by one; two empty results also count as the same.
    auto same = [](const std::optional<TrayIconEvent>& a, const std::optional<TrayIconEvent>& b) {
        if (!a || !b) return a.has_value() == b.has_value();
        return a->kind == b->kind && a->button == b->button && a->state == b->state;
    };
    for (auto [notification, event] : std::vector<Case>{
             {WM_LBUTTONUP, TrayIconEvent{click, TrayMouseButton::left, TrayButtonState::up}},
             {WM_LBUTTONDOWN, TrayIconEvent{click, TrayMouseButton::left, TrayButtonState::down}},
             {WM_RBUTTONUP, TrayIconEvent{click, TrayMouseButton::right, TrayButtonState::up}},
             {WM_MBUTTONUP, TrayIconEvent{click, TrayMouseButton::middle, TrayButtonState::up}},
             {WM_LBUTTONDBLCLK, TrayIconEvent{double_click, TrayMouseButton::left, TrayButtonState::down}},
             {WM_MOUSEMOVE, TrayIconEvent{move, TrayMouseButton::left, TrayButtonState::up}},
             {NIN_SELECT, std::nullopt},
             {WM_CONTEXTMENU, std::nullopt},
         })
        EXPECT_TRUE(same(tray_icon_event(notification), event)) << notification;
}
