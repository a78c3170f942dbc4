// Two monitors from the X server, as Wine shows them: run-wine-tests.sh runs
// these on Xorg's dummy driver with 1920x1080 at (0, 0), the primary, and
// 2560x1440 at (1920, 0), and sets PLUMWICK_TEST_TWO_MONITORS.
#include "platform/windows/main_thread.hpp"
#include "platform/windows/monitors_win32.hpp"
#include "platform/windows/pet_window_win32.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace plumwick;
using namespace plumwick::windows_shell;

namespace {

// Every test in this suite is skipped unless PLUMWICK_TEST_TWO_MONITORS is set, so on any other
// monitor layout they report as skipped instead of failing on the fixed sizes below.
class TwoMonitors : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("PLUMWICK_TEST_TWO_MONITORS")) GTEST_SKIP() << "needs the two-monitor display of run-wine-tests.sh";
    }
};

} // namespace

TEST_F(TwoMonitors, AreListedPrimaryFirstWithTheirPlacesAndSizes) {
    auto monitors = list_monitors();
    // ASSERT rather than EXPECT: the indexing below would read past the vector if fewer than two
    // monitors were listed.
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_EQ(monitors[0].position, (Position{0, 0}));
    EXPECT_EQ(monitors[0].size, (Size{1920, 1080}));
    EXPECT_EQ(monitors[1].position, (Position{1920, 0}));
    EXPECT_EQ(monitors[1].size, (Size{2560, 1440}));
    for (const MonitorDescription& monitor : monitors) {
        EXPECT_DOUBLE_EQ(monitor.scale_factor, 1.0);
        EXPECT_TRUE(monitor.name && !monitor.name->empty());
    }
}

TEST_F(TwoMonitors, ThePetWindowCoversEachMonitorExactly) {
    adopt_main_thread();
    auto created = PetWindow::create({.resized = nullptr, .closed = nullptr});
    ASSERT_TRUE(created) << created.error().message;
    auto pet = std::move(created).value();
    auto monitors = pet->monitors();
    ASSERT_TRUE(monitors && monitors->size() == 2);
    // Two passes send the window back to the first monitor after the second, so each placement is
    // checked both from the window's first size and from the other monitor's place and size.
    for (int pass = 0; pass < 2; ++pass)
        for (const MonitorDescription& monitor : *monitors) {
            ASSERT_TRUE(pet->set_position(monitor.position));
            ASSERT_TRUE(pet->set_size(monitor.size));
            RECT r{};
            GetWindowRect(pet->handle(), &r);
            EXPECT_EQ((Position{r.left, r.top}), monitor.position) << *monitor.name;
            // Width and height are right minus left and bottom minus top. For the second monitor
            // that is 4480 - 1920 = 2560 by 1440 - 0 = 1440.
            EXPECT_EQ((Size{uint32_t(r.right - r.left), uint32_t(r.bottom - r.top)}), monitor.size) << *monitor.name;
            // Only the left edge of the holding monitor is compared, 0 or 1920, which is enough to
            // tell these two monitors apart.
            RECT holder = monitor_rectangle_of(pet->handle());
            EXPECT_EQ(holder.left, monitor.position.x) << "the monitor that holds the window";
        }
}
