/*
 * Drives the tray's pure handlers against a fake application and a fake tray host. Menu choices
 * fall into four groups: forwarded ids show and focus the pet before emitting a tray-action event,
 * and the quiet submenu ids only emit. Hide and quit act without an event, and anything else is
 * ignored. Icon events toggle the pet only on a left button release, unless a FullscreenState
 * marks the pet suppressed; then a click always brings it back and tells the page. build_tray
 * hands the menu and handlers to the host and passes on the host's failure.
 */
#include "tray/tray.hpp"

#include "fullscreen/fullscreen_state.hpp"
#include "fakes/fake_application.hpp"
#include "fakes/fake_tray_host.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace plumwick;
using plumwick::testing::EmittedEvents;
using plumwick::testing::FakeApplication;
using plumwick::testing::FakeTrayHost;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Rows are gathered as id, label, enabled tuples in the order tray_menu_items returns them.
// Children are the items whose parent is dnd, so the submenu's own entry still sits in the flat
// list.
TEST(TrayMenu, HasItsItemsInOrderWithDisabledDividersAndTheQuietSubmenu) {
    std::vector<std::tuple<std::string, std::string, bool>> items;
    std::vector<std::string> submenu;
    for (const TrayMenuItem& item : tray_menu_items()) {
        items.emplace_back(item.id, item.label, item.enabled);
        if (item.parent == "dnd") submenu.emplace_back(item.id);
    }
    const std::string divider = "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500";
    // Each of the ten escaped characters takes three bytes in UTF-8, so the string's size is 30;
    // this pins the divider's length in bytes rather than in characters.
    EXPECT_EQ(divider.size(), 30u);
    EXPECT_THAT(items, ElementsAre(std::tuple("show", "显示宠物", true), std::tuple("tasks", "任务面板", true),
                                   std::tuple("chat", "AI 对话", true), std::tuple("briefing", "今日简报", true),
                                   std::tuple("history", "消息记录", true), std::tuple("settings", "设置", true),
                                   std::tuple("web", "控制后台", true), std::tuple("sep1", divider, false),
                                   std::tuple("mini", "迷你模式", true), std::tuple("dnd", "免打扰", true),
                                   std::tuple("dnd-1h", "1 小时", true), std::tuple("dnd-tomorrow", "到明早 8:00", true),
                                   std::tuple("dnd-off", "恢复提醒", true), std::tuple("hide", "隐藏宠物", true),
                                   std::tuple("sep2", divider, false), std::tuple("quit", "退出", true)));
    EXPECT_THAT(submenu, ElementsAre("dnd-1h", "dnd-tomorrow", "dnd-off"));
}

class ForwardedMenuChoice : public ::testing::TestWithParam<const char*> {};

TEST_P(ForwardedMenuChoice, ShowsAndFocusesThePetBeforeTellingThePage) {
    // With among_window_calls the fake records each emitted event as an entry of pet.calls, so one
    // list shows that the emit comes after show and set_focus.
    FakeApplication app{EmittedEvents::among_window_calls};
    app.pet.visible = false;
    handle_tray_menu_choice(app, GetParam());
    EXPECT_TRUE(app.pet.visible);
    EXPECT_THAT(app.pet.calls,
                ElementsAre("show", "set_focus", "emit tray-action \"" + std::string(GetParam()) + "\""));
}

TEST_P(ForwardedMenuChoice, StillTellsThePageWhenThereIsNoWindow) {
    // A default fake keeps emitted events in app.emitted instead. With has_window false there is
    // no pet to show, yet the tray-action event still goes out, carrying the id as a JSON string.
    FakeApplication app;
    app.has_window = false;
    handle_tray_menu_choice(app, GetParam());
    ASSERT_EQ(app.emitted.size(), 1u);
    EXPECT_EQ(app.emitted[0].event, "tray-action");
    EXPECT_EQ(app.emitted[0].payload, Json(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Ids, ForwardedMenuChoice,
                         ::testing::Values("show", "tasks", "chat", "briefing", "history", "settings", "web", "mini"));

class QuietMenuChoice : public ::testing::TestWithParam<const char*> {};

TEST_P(QuietMenuChoice, TellsThePageWithoutShowingOrFocusing) {
    FakeApplication app{EmittedEvents::among_window_calls};
    app.pet.visible = false;
    handle_tray_menu_choice(app, GetParam());
    EXPECT_FALSE(app.pet.visible);
    EXPECT_THAT(app.pet.calls, ElementsAre("emit tray-action \"" + std::string(GetParam()) + "\""));
}

INSTANTIATE_TEST_SUITE_P(Ids, QuietMenuChoice, ::testing::Values("dnd-1h", "dnd-tomorrow", "dnd-off"));

// dnd only opens the submenu, so choosing it neither touches the window nor emits.
TEST(TrayMenuChoice, TheSubmenuItselfDoesNothing) {
    FakeApplication app{EmittedEvents::among_window_calls};
    handle_tray_menu_choice(app, "dnd");
    EXPECT_THAT(app.pet.calls, IsEmpty());
}

TEST(TrayMenuChoice, HideHidesThePetWithoutAnEvent) {
    FakeApplication app{EmittedEvents::among_window_calls};
    handle_tray_menu_choice(app, "hide");
    EXPECT_FALSE(app.pet.visible);
    EXPECT_THAT(app.pet.calls, ElementsAre("hide"));
}

// requested_exit holding 0 is the exit code the handler asked for; the pet window gets no call.
TEST(TrayMenuChoice, QuitEndsTheProgramWithZeroWithoutAnEvent) {
    FakeApplication app{EmittedEvents::among_window_calls};
    handle_tray_menu_choice(app, "quit");
    EXPECT_EQ(app.requested_exit, 0);
    EXPECT_THAT(app.pet.calls, IsEmpty());
}

class IgnoredMenuChoice : public ::testing::TestWithParam<const char*> {};

TEST_P(IgnoredMenuChoice, DoesNothing) {
    FakeApplication app{EmittedEvents::among_window_calls};
    // Separators are ignored even though they are menu items, and near misses by case, whitespace
    // or the event's own name match nothing. requested_exit staying empty shows that none of them
    // was taken for quit.
    handle_tray_menu_choice(app, GetParam());
    EXPECT_THAT(app.pet.calls, IsEmpty());
    EXPECT_FALSE(app.requested_exit.has_value());
}

// Ids are compared exactly.
INSTANTIATE_TEST_SUITE_P(Ids, IgnoredMenuChoice,
                         ::testing::Values("sep1", "sep2", "", "Show", "tasks ", "quit\n", "tray-action"));

struct IconCase {
    const char* name;
    TrayIconEvent event;
    bool toggles;
};

class TrayIconNotification : public ::testing::TestWithParam<IconCase> {};

TEST_P(TrayIconNotification, OnlyTheLeftButtonsReleaseToggles) {
    // Each case runs from both starting states. The full call list is checked only for a release
    // that shows the pet: the handler asks is_visible first, then shows and focuses. Events that
    // don't toggle must make no call at all.
    for (bool visible_before : {true, false}) {
        FakeApplication app{EmittedEvents::among_window_calls};
        app.pet.visible = visible_before;
        handle_tray_icon_event(app, FullscreenState{}, GetParam().event);
        EXPECT_EQ(app.pet.visible, GetParam().toggles ? !visible_before : visible_before);
        if (GetParam().toggles && !visible_before) {
            EXPECT_THAT(app.pet.calls, ElementsAre("is_visible", "show", "set_focus"));
        }
        if (!GetParam().toggles) {
            EXPECT_THAT(app.pet.calls, IsEmpty());
        }
    }
}

using enum TrayIconEventKind;
using enum TrayMouseButton;
using enum TrayButtonState;

INSTANTIATE_TEST_SUITE_P(
    Events, TrayIconNotification,
    ::testing::Values(IconCase{"left_up", {click, left, up}, true}, IconCase{"left_down", {click, left, down}, false},
                      IconCase{"right_up", {click, right, up}, false},
                      IconCase{"right_down", {click, right, down}, false},
                      IconCase{"middle_up", {click, middle, up}, false},
                      IconCase{"double_click", {double_click, left, up}, false},
                      IconCase{"enter", {enter, left, up}, false}, IconCase{"move", {move, left, up}, false},
                      IconCase{"leave", {leave, left, up}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrayIcon, ADoubleClickLeavesThePetAsItWas) {
    FakeApplication app{EmittedEvents::among_window_calls};
    FullscreenState state;
    // Trace: the first release finds the pet visible and hides it, and the down presses and the
    // double_click event do nothing. The second release then shows and focuses the pet again, so a
    // double click toggles twice and ends where it began.
    for (TrayIconEvent e : {TrayIconEvent{click, left, down}, TrayIconEvent{click, left, up},
                            TrayIconEvent{click, left, down}, TrayIconEvent{double_click, left, down},
                            TrayIconEvent{click, left, up}})
        handle_tray_icon_event(app, state, e);
    EXPECT_TRUE(app.pet.visible);
    EXPECT_THAT(app.pet.calls, ElementsAre("is_visible", "hide", "is_visible", "show", "set_focus"));
}

struct SuppressedCase {
    bool suppressed;
    bool visible_before;
    std::vector<std::string> calls;
};

class ToggleWhileSuppressed : public ::testing::TestWithParam<SuppressedCase> {};

// The icon's click and the shortcut share the rule; the icon stands for both.
TEST_P(ToggleWhileSuppressed, OnlyEverBringsThePetBackWhileThePageHoldsItBack) {
    // When the pet is suppressed the handler skips the is_visible query and acts like the show
    // menu choice. Even a pet that is already visible is shown, focused and announced with a show
    // tray-action.
    FakeApplication app{EmittedEvents::among_window_calls};
    app.pet.visible = GetParam().visible_before;
    FullscreenState state;
    state.pet_suppressed = GetParam().suppressed;
    handle_tray_icon_event(app, state, {click, left, up});
    EXPECT_EQ(app.pet.calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    States, ToggleWhileSuppressed,
    ::testing::Values(SuppressedCase{false, true, {"is_visible", "hide"}},
                      SuppressedCase{false, false, {"is_visible", "show", "set_focus"}},
                      SuppressedCase{true, true, {"show", "set_focus", "emit tray-action \"show\""}},
                      SuppressedCase{true, false, {"show", "set_focus", "emit tray-action \"show\""}}));

TEST(BuildTray, PutsUpTheIconWithTooltipMenuAndHandlersBoundToTheApplication) {
    FakeApplication app{EmittedEvents::among_window_calls};
    FullscreenState state;
    FakeTrayHost host;
    ASSERT_TRUE(build_tray(app, state, host));
    ASSERT_TRUE(host.definition);
    EXPECT_EQ(host.definition->tooltip, "Plumwick Pet");
    EXPECT_EQ(host.definition->items.size(), 16u);

    // The handlers the host received act on app: a left release hides the pet, which starts
    // visible, and the chat menu handler shows it again and emits chat last.
    host.definition->on_icon_event({click, left, up});
    EXPECT_FALSE(app.pet.visible);
    host.definition->on_menu_choice("chat");
    EXPECT_TRUE(app.pet.visible);
    EXPECT_EQ(app.pet.calls.back(), "emit tray-action \"chat\"");
}

TEST(BuildTray, FailsWithTheBackendsError) {
    FakeApplication app{EmittedEvents::among_window_calls};
    FullscreenState state;
    FakeTrayHost host;
    host.failure = Error{"no tray"};
    // The host's error comes back as build_tray's Status with its message unchanged.
    Status built = build_tray(app, state, host);
    ASSERT_FALSE(built);
    EXPECT_EQ(built.error().message, "no tray");
}
