/*
 * Tests the monitor thread with a scripted fake input source. The rig counts every snapshot, makes
 * the first poll throw, and reports the source as lost from a chosen poll on. Each test waits on a
 * promise that the monitor thread fulfils, then destroys the handle, which joins the thread. Only
 * after that does it read the counters.
 */
#include "fakes/fake_application.hpp"
#include "fakes/fake_input_source.hpp"
#include "input/click_through_settings.hpp"
#include "input/input_monitor_clock.hpp"
#include "input/input_monitor_state.hpp"
#include "input/input_monitor_thread.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>

using namespace plumwick;
using plumwick::testing::FakeApplication;
using plumwick::testing::FakeInputSource;

namespace {

// The lambdas below capture `this`, so the rig must outlive the monitor thread. Each test declares
// its handle after the rig, so the handle is destroyed and joined first.
struct ThreadRig {
    FakeApplication app;
    InputActivityState activity;
    ClickThroughSettings click_through;
    std::atomic<int> snapshots{0};
    std::promise<void> first_poll;
    std::promise<void> lost;
    std::atomic<int> lost_calls{0};

    // Counts snapshots; throws on the first, is lost from `lost_after` on (never for 0).
    std::unique_ptr<InputSource> scripted_source(int lost_after) {
        auto source = std::make_unique<FakeInputSource>();
        source->snapshot_script = [this, lost_after] {
            // Polls count from 1. With lost_after 3, poll 1 throws, poll 2 is taken and poll 3 is
            // lost.
            const int n = ++snapshots;
            if (n == 1) {
                first_poll.set_value();
                throw std::runtime_error("a failing poll");
            }
            return lost_after > 0 && n >= lost_after ? InputSource::Snapshot::lost : InputSource::Snapshot::taken;
        };
        return source;
    }

    Result<std::unique_ptr<InputMonitorThread>> start(int lost_after) {
        return InputMonitorThread::start({
            .app = app,
            .shared = {.activity = activity, .click_through = click_through},
            .source = scripted_source(lost_after),
            .clock = std::make_unique<SystemMonitorClock>(),
            .source_lost = [this] {
                // A promise may be fulfilled only once, so only the first report sets it. Later
                // reports just raise the count that the test checks.
                if (++lost_calls == 1) lost.set_value();
            },
        });
    }
};

} // namespace

TEST(InputMonitorThread, SurvivesAFailingPollAndEndsOnceTheSourceIsLost) {
    ThreadRig rig;
    auto thread = rig.start(3);
    ASSERT_TRUE(thread);
    rig.lost.get_future().wait();
    thread.value().reset(); // joins
    // Exactly three snapshots shows that polling stopped at the poll that reported the source
    // lost.
    EXPECT_EQ(rig.snapshots.load(), 3);
    EXPECT_EQ(rig.lost_calls.load(), 1);
}

TEST(InputMonitorThread, DestroyingTheHandleStopsAMonitorThatIsWaiting) {
    ThreadRig rig;
    auto first_poll = rig.first_poll.get_future();
    auto thread = rig.start(0);
    ASSERT_TRUE(thread);
    // With lost_after 0 the source is never lost, so only the stop request can end the loop.
    first_poll.wait();
    thread.value().reset(); // hangs unless the loop heeds the stop request
    EXPECT_EQ(rig.lost_calls.load(), 0);
}
