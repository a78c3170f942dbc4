#include "core/taskbar_hiding.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

using namespace plumwick;
using ::testing::ElementsAre;

namespace {

struct FakeDesktop final : TopLevelWindows {
    struct Entry {
        bool ours;
        bool visible;
        Hints hints;
    };
    std::map<Id, Entry> windows;
    std::vector<Id> changed;

    std::vector<Id> list() override {
        std::vector<Id> ids;
        for (auto& [id, entry] : windows) ids.push_back(id);
        return ids;
    }
    bool belongs_to_this_process(Id id) override { return windows.at(id).ours; }
    bool is_visible(Id id) override { return windows.at(id).visible; }
    Hints hints(Id id) override { return windows.at(id).hints; }
    void set_hints(Id id, Hints hints) override {
        windows.at(id).hints = hints;
        changed.push_back(id);
    }
};

} // namespace

TEST(TaskbarHiding, ChangesOnlyOurVisibleWindowsThatStillShowInTheTaskbar) {
    FakeDesktop desktop;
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
    FakeDesktop desktop;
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

TEST(TaskbarHiding, WindowsToolWindowStyle) {
    EXPECT_EQ(tool_window_style(0x00040000), 0x00000080u);
    EXPECT_EQ(tool_window_style(0x00000080), 0x00000080u);
    EXPECT_EQ(tool_window_style(0x00050100), 0x00010180u);
}
