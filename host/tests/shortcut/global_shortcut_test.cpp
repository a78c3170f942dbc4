/*
 * Tests the toggle shortcut's text form, ShortcutKeyTracker's reduction of key events to state
 * changes, and register_toggle_shortcut with FakeApplication and FakeGlobalShortcuts. Registration
 * stores a handler in the fake, which the tests call directly to play presses and releases, and
 * the pet's calls are recorded in order. The last test runs register_toggle_shortcut as one step
 * of run_setup and checks that its failure stops the steps after it.
 */
#include "fullscreen/fullscreen_state.hpp"
#include "shortcut/global_shortcut.hpp"
#include "window/setup.hpp"

#include "fakes/fake_application.hpp"
#include "fakes/fake_global_shortcuts.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

using namespace plumwick;
using plumwick::testing::FakeApplication;
using plumwick::testing::FakeGlobalShortcuts;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ShortcutText, NamesModifiersInAFixedOrder) {
    EXPECT_EQ(shortcut_text(kToggleShortcut), "Ctrl+Shift+P");
    // The modifiers are combined as Super, Alt, Ctrl but written Ctrl, Alt, Super. The text
    // depends on which modifiers are set, not on the order they were combined.
    EXPECT_EQ(shortcut_text({ShortcutModifier::super | ShortcutModifier::alt | ShortcutModifier::control, 'Q'}),
              "Ctrl+Alt+Super+Q");
}

TEST(ShortcutKeyTracker, AutoRepeatGivesOnePressAndOneRelease) {
    ShortcutKeyTracker tracker;
    std::vector<std::optional<ShortcutState>> seen;
    // The first key_up yields nothing, because the tracker has seen no press for it to end.
    seen.push_back(tracker.key_up()); // a release whose press went elsewhere
    // Four downs in a row, as auto-repeat sends them, yield one pressed and then three nothings.
    for (int i = 0; i < 4; ++i) seen.push_back(tracker.key_down());
    seen.push_back(tracker.key_up());
    seen.push_back(tracker.key_down());
    EXPECT_THAT(seen, ElementsAre(std::nullopt, ShortcutState::pressed, std::nullopt, std::nullopt, std::nullopt,
                                  ShortcutState::released, ShortcutState::pressed));
}

TEST(ToggleShortcut, PressTogglesThePetAndReleaseDoesNothing) {
    FakeApplication app;
    FullscreenState state;
    FakeGlobalShortcuts shortcuts;
    ASSERT_TRUE(register_toggle_shortcut(app, state, shortcuts));
    EXPECT_THAT(shortcuts.registered, ElementsAre("Ctrl+Shift+P"));

    shortcuts.handler(ShortcutState::pressed);
    EXPECT_FALSE(app.pet.visible);
    shortcuts.handler(ShortcutState::released);
    EXPECT_FALSE(app.pet.visible);
    shortcuts.handler(ShortcutState::pressed);
    EXPECT_TRUE(app.pet.visible);
    // Each press first asks is_visible. A visible pet is hidden, and a hidden one is shown and
    // then focused. The release makes no call at all.
    EXPECT_THAT(app.pet.calls, ElementsAre("is_visible", "hide", "is_visible", "show", "set_focus"));
}

TEST(ToggleShortcut, DoesNothingWithoutAWindow) {
    FakeApplication app;
    // Without a window the handler returns before even asking is_visible.
    app.has_window = false;
    FullscreenState state;
    FakeGlobalShortcuts shortcuts;
    ASSERT_TRUE(register_toggle_shortcut(app, state, shortcuts));
    shortcuts.handler(ShortcutState::pressed);
    EXPECT_THAT(app.pet.calls, IsEmpty());
}

TEST(ToggleShortcut, ARefusedRegistrationFailsTheSetupNamingTheShortcut) {
    FakeApplication app;
    FullscreenState state;
    FakeGlobalShortcuts shortcuts;
    shortcuts.refuse = true;
    bool later_step_ran = false;
    Status setup = run_setup(app, {.register_shortcut = [&] { return register_toggle_shortcut(app, state, shortcuts); },
                                   .start_taskbar_hiding = [&] {
                                       later_step_ran = true;
                                       return success();
                                   }});
    ASSERT_FALSE(setup);
    EXPECT_THAT(setup.error().message, ::testing::HasSubstr("Ctrl+Shift+P"));
    // run_setup stops at the failing step, so the taskbar step never runs.
    EXPECT_FALSE(later_step_ran);
}
