#include "fakes/fake_top_level_windows.hpp"
#include "window/taskbar_hiding.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace plumwick;
using plumwick::testing::FakeTopLevelWindows;
using ::testing::ElementsAre;

TEST(TaskbarHiding, ChangesOnlyOurVisibleWindowsThatStillShowInTheTaskbar) {
    FakeTopLevelWindows desktop;
    desktop.windows = {
        {1, {true, true, {false, false}}},  // ours, in the taskbar
        {2, {true, false, {false, false}}}, // ours, hidden: left alone
        {3, {false, true, {false, false}}}, // another program's
        {4, {true, true, {true, true}}},    // already out of taskbar and pager
        {5, {true, true, {true, false}}},   // still in the pager
    };
    keep_out_of_taskbar(desktop);
    EXPECT_THAT(desktop.changed, ElementsAre(1, 5));
    EXPECT_TRUE(desktop.windows.at(5).hints.skip_pager);
}

TEST(TaskbarHiding, MakesFivePassesOneSecondApart) {
    FakeTopLevelWindows desktop;
    desktop.windows = {{1, {true, false, {}}}};
    std::vector<std::chrono::milliseconds> sleeps;
    int pass = 0;
    run_taskbar_hiding(desktop, [&](std::chrono::milliseconds pause) {
        sleeps.push_back(pause);
        // The window shows up during the third second.
        if (++pass == 3) desktop.windows.at(1).visible = true;
    });
    EXPECT_EQ(sleeps, std::vector<std::chrono::milliseconds>(5, std::chrono::seconds(1)));
    EXPECT_THAT(desktop.changed, ElementsAre(1));
}
