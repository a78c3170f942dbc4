/*
 * Drives run_setup and the window routines against FakeApplication, whose pet window records each
 * call as a string in pet.calls, so the tests assert the exact order of calls. Setup places the
 * window over one monitor in physical pixels, then runs the given steps in order, stopping at the
 * first error. The routines show, hide, toggle and quit, and do nothing when there is no pet
 * window.
 */
#include "fakes/fake_application.hpp"
#include "window/placement.hpp"
#include "window/setup.hpp"
#include "window/window_routines.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace plumwick;
using plumwick::testing::FakeApplication;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The scale defaults to 1.0; the position and size are physical pixels.
MonitorDescription monitor(int32_t x, int32_t y, uint32_t w, uint32_t h, double scale = 1.0) {
    return {std::nullopt, {w, h}, {x, y}, scale};
}

} // namespace

// The monitor holding 0,0 is chosen even though it is second. Placement sets the position before
// the size.
TEST(StartPlacement, CoversTheMonitorAtTheOriginEvenWhenItIsNotFirst) {
    FakeApplication app;
    app.pet.monitor_list = {monitor(-2560, 0, 2560, 1440), monitor(0, 0, 1920, 1080)};
    ASSERT_TRUE(run_setup(app, {}));
    EXPECT_THAT(app.pet.calls, ElementsAre("set_position 0,0", "set_size 1920x1080"));
}

// The first monitor spans x 1920 to 4480 and the second spans -1920 up to 0 exclusive, so neither
// holds 0,0 and the first is used.
TEST(StartPlacement, FallsBackToTheFirstMonitorWhenNoneIsAtTheOrigin) {
    FakeApplication app;
    app.pet.monitor_list = {monitor(1920, 0, 2560, 1440), monitor(-1920, 0, 1920, 1080)};
    ASSERT_TRUE(run_setup(app, {}));
    EXPECT_THAT(app.pet.calls, ElementsAre("set_position 1920,0", "set_size 2560x1440"));
}

// A scale of 1.5 does not shrink the size; the window keeps 2880x1620.
TEST(StartPlacement, UsesPhysicalPixelsOfAScaledMonitor) {
    FakeApplication app;
    app.pet.monitor_list = {monitor(0, 0, 2880, 1620, 1.5)};
    ASSERT_TRUE(run_setup(app, {}));
    EXPECT_EQ(app.pet.size, (Size{2880, 1620}));
}

// An absent list and an empty list both leave the window untouched, and setup still succeeds.
TEST(StartPlacement, MovesNothingWithoutAMonitorList) {
    for (auto list : {std::optional<std::vector<MonitorDescription>>{}, std::optional(std::vector<MonitorDescription>{})}) {
        FakeApplication app;
        app.pet.monitor_list = list;
        ASSERT_TRUE(run_setup(app, {}));
        EXPECT_THAT(app.pet.calls, IsEmpty());
    }
}

// The two steps after the failing one never run, and its Error comes back unchanged as the status.
TEST(SetupStep, RunsTheStepsInOrderAndStopsAtTheFirstFailure) {
    FakeApplication app;
    std::vector<std::string> ran;
    SetupSteps steps{
        .build_tray = [&] { ran.push_back("tray"); return success(); },
        .register_shortcut = [&]() -> Status { ran.push_back("shortcut"); return Error{"Ctrl+Shift+P is taken"}; },
        .start_taskbar_hiding = [&] { ran.push_back("taskbar"); return success(); },
        .start_input_monitor = [&] { ran.push_back("monitor"); return success(); },
    };
    Status status = run_setup(app, steps);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().message, "Ctrl+Shift+P is taken");
    EXPECT_THAT(ran, ElementsAre("tray", "shortcut"));
}

// With no window, placement is skipped but the steps still run.
TEST(SetupStep, WithoutAPetWindowStillRunsTheSteps) {
    FakeApplication app;
    app.has_window = false;
    bool started = false;
    ASSERT_TRUE(run_setup(app, {.start_input_monitor = [&] { started = true; return success(); }}));
    EXPECT_TRUE(started);
}

// The fake window starts visible, so the first toggle hides it. The second toggle asks, then shows
// and focuses.
TEST(WindowRoutines, ToggleHidesAVisibleWindowAndShowsAndFocusesAHiddenOne) {
    FakeApplication app;
    toggle_pet_window(app);
    EXPECT_FALSE(app.pet.visible);
    app.pet.calls.clear();
    toggle_pet_window(app);
    EXPECT_THAT(app.pet.calls, ElementsAre("is_visible", "show", "set_focus"));
}

// A failed visibility query is handled like a hidden window.
TEST(WindowRoutines, ToggleShowsWhenTheVisibilityQuestionFails) {
    FakeApplication app;
    app.pet.fail_visibility_query = true;
    toggle_pet_window(app);
    EXPECT_THAT(app.pet.calls, ElementsAre("is_visible", "show", "set_focus"));
}

TEST(WindowRoutines, DoNothingWithoutThePetWindow) {
    FakeApplication app;
    app.has_window = false;
    show_pet_window(app);
    hide_pet_window(app);
    toggle_pet_window(app);
    EXPECT_THAT(app.pet.calls, IsEmpty());
}

// With exit_deliverable false, the fake throws ExitNow instead of recording the request, so
// reaching FAIL means quit_program returned.
TEST(WindowRoutines, QuitAsksTheLoopToExitWithZeroAndEndsAtOnceWhenItCannot) {
    FakeApplication app;
    quit_program(app);
    EXPECT_EQ(app.requested_exit, 0);

    FakeApplication stuck;
    stuck.exit_deliverable = false;
    try {
        quit_program(stuck);
        FAIL() << "quit_program returned";
    } catch (const FakeApplication::ExitNow& exit) {
        EXPECT_EQ(exit.code, 0);
    }
}
