/*
 * Checks WebProcessRecovery. On each end of the web process it sets the click-through mode to
 * ignore all input, tells the pet window to ignore the cursor and reloads the page. On the third
 * end within five minutes it instead asks for exit with kExitCode and writes an error. RecoveryRig
 * wires it to a fake application, the settings, a fake monotonic clock, an error stream and a
 * reload counter. end_at moves the clock before each end.
 */
#include "window/web_process_recovery.hpp"

#include "fakes/fake_application.hpp"
#include "fakes/fake_monitor_clock.hpp"
#include "input/click_through_settings.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace plumwick;
using namespace std::chrono_literals;
using plumwick::testing::FakeApplication;
using plumwick::testing::FakeMonitorClock;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Members are built in declaration order, and recovery takes these objects when it is built, so it
// must stay declared last.
struct RecoveryRig {
    FakeApplication app;
    ClickThroughSettings click_through;
    FakeMonitorClock clock;
    std::ostringstream errors;
    int reloads = 0;
    WebProcessRecovery recovery{app, click_through, clock, {.reload_page = [this] { ++reloads; }}, errors};

    // Ends the web process at each of these times after the start; answers the reloads.
    int end_at(const std::vector<std::chrono::milliseconds>& times) {
        // The times are offsets from the clock at the call, not absolute values.
        auto start = clock.monotonic;
        for (auto at : times) {
            clock.monotonic = start + at;
            recovery.web_process_ended();
        }
        return reloads;
    }
};

TEST(WebProcessRecovery, AnEndLetsEveryClickThroughAtOnceAndLoadsThePageAgain) {
    RecoveryRig rig;
    rig.click_through.mode = int32_t(PassthroughMode::takes_all_input);

    rig.recovery.web_process_ended();

    EXPECT_EQ(rig.click_through.mode.load(), int32_t(PassthroughMode::ignores_all_input));
    EXPECT_THAT(rig.app.pet.calls, ElementsAre("ignore_cursor"));
    EXPECT_EQ(rig.reloads, 1);
    EXPECT_FALSE(rig.app.requested_exit);
    EXPECT_THAT(rig.errors.str(), IsEmpty());
}

TEST(WebProcessRecovery, WithoutAWindowTheModeStillChangesAndThePageReloads) {
    RecoveryRig rig;
    rig.app.has_window = false;
    rig.recovery.web_process_ended();
    EXPECT_EQ(rig.click_through.mode.load(), int32_t(PassthroughMode::ignores_all_input));
    EXPECT_EQ(rig.reloads, 1);
}

// reloads counts the ends that reloaded. The end that gives up does not reload, so three quick
// ends give 2.
struct Schedule {
    const char* name;
    std::vector<std::chrono::milliseconds> ends;
    bool gives_up;
    int reloads;
};

// Test discovery lists each case with its printed parameter; the default
// printout holds the vector's heap address, which differs from run to run, so
// the listed case would not be found when it runs.
void PrintTo(const Schedule& schedule, std::ostream* out) { *out << schedule.name; }

class EndSchedules : public ::testing::TestWithParam<Schedule> {};

// Every schedule, whether it gives up or not, leaves the mode at ignoring all input.
TEST_P(EndSchedules, TheThirdEndWithinFiveMinutesEndsTheProgramWithAnError) {
    RecoveryRig rig;
    const Schedule& schedule = GetParam();

    EXPECT_EQ(rig.end_at(schedule.ends), schedule.reloads);

    if (schedule.gives_up) {
        EXPECT_EQ(rig.app.requested_exit, WebProcessRecovery::kExitCode);
        EXPECT_NE(WebProcessRecovery::kExitCode, 0);
        EXPECT_THAT(rig.errors.str(), HasSubstr("web process ended 3 times within 5 minutes"));
    } else {
        EXPECT_FALSE(rig.app.requested_exit);
        EXPECT_THAT(rig.errors.str(), IsEmpty());
    }
    // Giving up also leaves the clicks to the desktop until the program is gone.
    EXPECT_EQ(rig.click_through.mode.load(), int32_t(PassthroughMode::ignores_all_input));
}

// In first_end_forgotten, the end at 0 is exactly five minutes before the third, so it no longer
// counts and all three ends reload. In later_cluster, the ends at 10min, 10min+1s and 10min+2s are
// three within five minutes, so the fourth end gives up.
INSTANTIATE_TEST_SUITE_P(
    WebProcessRecovery, EndSchedules,
    ::testing::Values(Schedule{"two_quick_ends", {0ms, 1s}, false, 2},
                      Schedule{"three_quick_ends", {0ms, 1s, 2s}, true, 2},
                      Schedule{"third_just_inside_five_minutes", {0ms, 2min, 5min - 1ms}, true, 2},
                      Schedule{"first_end_forgotten_after_five_minutes", {0ms, 2min, 5min}, false, 3},
                      Schedule{"spread_out_ends", {0ms, 4min, 8min, 12min, 16min}, false, 5},
                      Schedule{"later_cluster", {0ms, 10min, 10min + 1s, 10min + 2s}, true, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Two ends first, so this third end gives up. The fake then throws ExitNow carrying the exit code.
TEST(WebProcessRecovery, WhenTheLoopCannotBeAskedToEndTheProcessEndsAtOnce) {
    RecoveryRig rig;
    rig.app.exit_deliverable = false;
    rig.end_at({0ms, 1s});
    try {
        rig.recovery.web_process_ended();
        FAIL() << "the program went on";
    } catch (const FakeApplication::ExitNow& exit) {
        EXPECT_EQ(exit.code, WebProcessRecovery::kExitCode);
    }
}

} // namespace
