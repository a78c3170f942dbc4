#include "core/click_through_settings.hpp"
#include "core/input_monitor_clock.hpp"
#include "core/input_monitor_state.hpp"
#include "core/input_monitor_thread.hpp"
#include "core/input_source.hpp"
#include "fakes/fake_shell.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>

using namespace plumwick;
using plumwick::testing::FakeApplication;

namespace {

// Counts snapshots in `snapshots` (which outlives it); throws on the first,
// is lost from `lost_after` on (never for 0).
class ScriptedSource final : public InputSource {
public:
    ScriptedSource(std::atomic<int>& snapshots, std::promise<void>& first_poll, int lost_after)
        : snapshots_(snapshots), first_poll_(first_poll), lost_after_(lost_after) {}

    Snapshot snapshot() override {
        const int n = ++snapshots_;
        if (n == 1) {
            first_poll_.set_value();
            throw std::runtime_error("a failing poll");
        }
        return lost_after_ > 0 && n >= lost_after_ ? Snapshot::lost : Snapshot::taken;
    }
    bool is_down(uint8_t) override { return false; }
    std::optional<Position> pointer() override { return Position{}; }

private:
    std::atomic<int>& snapshots_;
    std::promise<void>& first_poll_;
    int lost_after_;
};

struct ThreadRig {
    FakeApplication app;
    InputActivityState activity;
    ClickThroughSettings click_through;
    std::atomic<int> snapshots{0};
    std::promise<void> first_poll;
    std::promise<void> lost;
    std::atomic<int> lost_calls{0};

    Result<std::unique_ptr<InputMonitorThread>> start(int lost_after) {
        return InputMonitorThread::start({
            .app = app,
            .shared = {.activity = activity, .click_through = click_through},
            .source = std::make_unique<ScriptedSource>(snapshots, first_poll, lost_after),
            .clock = std::make_unique<SystemMonitorClock>(),
            .source_lost = [this] {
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
    EXPECT_EQ(rig.snapshots.load(), 3);
    EXPECT_EQ(rig.lost_calls.load(), 1);
}

TEST(InputMonitorThread, DestroyingTheHandleStopsAMonitorThatIsWaiting) {
    ThreadRig rig;
    auto first_poll = rig.first_poll.get_future();
    auto thread = rig.start(0);
    ASSERT_TRUE(thread);
    first_poll.wait();
    thread.value().reset(); // hangs unless the loop heeds the stop request
    EXPECT_EQ(rig.lost_calls.load(), 0);
}
