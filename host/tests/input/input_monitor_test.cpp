/*
 * Tests the input monitor, which polls held keys and buttons, keeps the shared typing, clicking
 * and last-input values, and emits `input-activity` events to the page. The scan functions are
 * checked directly against a fake input source: which keys count, and the order in which they are
 * asked. `MonitorRig` then drives the monitor one poll at a time, advancing the fake clock by each
 * pause it returns. It reads results both from the emitted events and through the
 * `get_input_activity` command. The helpers that turn wall-clock readings into Unix seconds and
 * idle seconds are tested on their own.
 */
#include "fakes/input_rig.hpp"
#include "input/input_monitor.hpp"
#include "input/input_monitor_keys.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace plumwick;
using namespace std::chrono_literals;
using plumwick::testing::FakeInputSource;
using plumwick::testing::InputRig;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Virtual-key codes; for digits and capital letters the code equals the ASCII character, so '5'
// and 'Z' serve directly.
constexpr uint8_t kShift = 0x10, kCapsLock = 0x14, kLeftArrow = 0x25, kDigit5 = '5', kLeftWindows = 0x5B,
                  kF1 = 0x70, kEscape = 0x1B, kMiddleButton = 0x04;

// A monitor over fakes, polled the way its thread polls it.
struct MonitorRig : InputRig {
    InputMonitor monitor{app, input, clock, {.activity = activity, .click_through = click_through}};

    void poll() {
        auto pause = monitor.poll();
        // A poll that returns no pause means the source was lost, and the rig treats that as a
        // test failure.
        ASSERT_TRUE(pause);
        clock.advance(*pause);
    }
    void poll_for(std::chrono::milliseconds span) {
        // Polls until the fake clock has moved by the span, so the number of polls follows from
        // the monitor's own pauses.
        for (auto end = clock.monotonic + span; clock.monotonic < end;) poll();
    }
    std::vector<Json> activity_events() const {
        std::vector<Json> events;
        for (const auto& e : app.emitted)
            if (e.event == "input-activity") events.push_back(e.payload);
        return events;
    }
    // Goes through the command table as the page would, rather than reading `activity` directly;
    // value() throws if the command fails.
    Json get_input_activity() { return call("get_input_activity").value(); }
};

Json activity(bool typing, bool clicking, uint64_t idle) {
    return Json{{"isTyping", typing}, {"isClicking", clicking}, {"idleSeconds", idle}};
}

} // namespace

struct ScanCase {
    const char* what;
    std::set<uint8_t> held;
    uint32_t poll_counter;
    bool typing;
    bool clicking;
};

class InputScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(InputScan, CountsOnlyTheWatchedKeysAndButtons) {
    FakeInputSource source;
    source.held = GetParam().held;
    EXPECT_EQ(scan_typing(source, GetParam().poll_counter), GetParam().typing);
    EXPECT_EQ(scan_clicking(source), GetParam().clicking);
}

// The third field is the poll counter. Digits and punctuation such as keypad divide and the
// apostrophe are checked only when it is a multiple of five: 5 and 10 count, 4 and 6 do not.
// Letters, Shift and the right button count on any poll. Caps Lock, arrows, the logo key, F1, Esc
// and the middle button never count.
INSTANTIATE_TEST_SUITE_P(
    Keys, InputScan,
    ::testing::Values(ScanCase{"nothing", {}, 5, false, false}, ScanCase{"Shift", {kShift}, 1, true, false},
                      ScanCase{"Z", {'Z'}, 1, true, false}, ScanCase{"Caps Lock", {kCapsLock}, 5, false, false},
                      ScanCase{"arrow", {kLeftArrow}, 5, false, false},
                      ScanCase{"logo key", {kLeftWindows}, 5, false, false}, ScanCase{"F1", {kF1}, 5, false, false},
                      ScanCase{"Esc", {kEscape}, 5, false, false},
                      ScanCase{"digit on an ordinary poll", {kDigit5}, 4, false, false},
                      ScanCase{"digit on a fifth poll", {kDigit5}, 10, true, false},
                      ScanCase{"keypad divide on a fifth poll", {0x6F}, 5, true, false},
                      ScanCase{"apostrophe on a fifth poll", {0xDE}, 5, true, false},
                      ScanCase{"apostrophe on an ordinary poll", {0xDE}, 6, false, false},
                      ScanCase{"right button", {0x02}, 1, false, true},
                      ScanCase{"middle button", {kMiddleButton}, 5, false, false}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes an underscore.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// An ordinary poll asks 33 keys, and the button scan asks 2, 35 in all. A fifth poll appends the
// every-fifth-poll list after the 33 keys, 70 asks in all, so that list holds 37 keys from '0' to
// the apostrophe. With A held, the key scan stops after the 7 base keys and A, and the button scan
// stops at the left button.
TEST(InputScan, AsksTheKeysInTableOrderAndStopsAtTheFirstKeyDown) {
    FakeInputSource idle;
    (void)scan_typing(idle, 1);
    (void)scan_clicking(idle);
    ASSERT_EQ(idle.asked.size(), 35u);
    EXPECT_THAT(std::vector(idle.asked.begin(), idle.asked.begin() + 8),
                ElementsAre(0x08, 0x09, 0x0D, 0x10, 0x11, 0x12, 0x20, 'A'));
    EXPECT_THAT(std::vector(idle.asked.end() - 3, idle.asked.end()), ElementsAre('Z', 0x01, 0x02));

    FakeInputSource fifth;
    (void)scan_typing(fifth, 5);
    ASSERT_EQ(fifth.asked.size(), 70u);
    EXPECT_THAT(std::vector(fifth.asked.begin() + 33, fifth.asked.end()),
                ElementsAreArray(watched_keys::every_fifth_poll()));
    EXPECT_EQ(fifth.asked[33], '0');
    EXPECT_EQ(fifth.asked.back(), 0xDE);

    FakeInputSource typing;
    typing.held = {'A', 'B', 0x01};
    (void)scan_typing(typing, 5);
    (void)scan_clicking(typing);
    EXPECT_EQ(typing.asked.size(), 7u + 1 + 1); // base keys, A, then the left button
}

// Holding A for 3 s gives one event at the press and none while it is held. The release gives a
// second event with typing off. Its idle time is at most 1 s, since the last input was the last
// poll that saw A.
TEST(InputMonitor, HoldingALetterSendsOneEventAtThePressAndOneAtTheRelease) {
    MonitorRig rig;
    rig.poll_for(500ms);
    rig.input.held = {'A'};
    rig.poll_for(3s);
    rig.input.held.clear();
    rig.poll_for(500ms);
    auto events = rig.activity_events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], activity(true, false, 0));
    EXPECT_EQ(events[1]["isTyping"], false);
    EXPECT_LE(events[1]["idleSeconds"].get<uint64_t>(), 1u);
}

// The held digit is seen only on polls 5 and 10, so typing turns on at the fifth poll and off at
// the sixth, when the ordinary scan finds nothing.
TEST(InputMonitor, ADigitHeldAloneTogglesTypingOnEveryFifthPoll) {
    MonitorRig rig;
    rig.input.held = {kDigit5};
    std::vector<bool> typing;
    for (int i = 0; i < 10; ++i) {
        rig.poll();
        typing.push_back(rig.activity.typing.load());
    }
    EXPECT_THAT(typing, ElementsAre(false, false, false, false, true, false, false, false, false, true));
    EXPECT_EQ(rig.activity_events().size(), 3u); // on at 5, off at 6, on at 10: two per five polls
}

// Clicking stays on while any watched button is held, so releasing one of two sends nothing; only
// the final release emits.
TEST(InputMonitor, ReleasingOneOfTwoHeldButtonsSendsNothing) {
    MonitorRig rig;
    rig.input.held = {0x01, 0x02};
    rig.poll();
    rig.input.held = {0x01};
    rig.poll();
    rig.input.held.clear();
    rig.poll();
    EXPECT_THAT(rig.activity_events(), ElementsAre(activity(false, true, 0), activity(false, false, 0)));
}

// A key and a button first seen in the same poll are merged into one event with both flags on.
TEST(InputMonitor, AKeyAndAButtonInOnePollSendOneEvent) {
    MonitorRig rig;
    rig.input.held = {'Q', 0x02};
    rig.poll();
    EXPECT_THAT(rig.activity_events(), ElementsAre(activity(true, true, 0)));
}

// Idle time stays 0 until some input has been seen, however long the wait. After Shift, 400 s of
// pointer movement send no events. Idle grows to 400 or 401, depending on where poll boundaries
// fall against whole seconds.
TEST(InputMonitor, IdleTimeGrowsWithoutEventsAndIgnoresPointerMovement) {
    MonitorRig rig;
    rig.poll_for(10min);
    EXPECT_EQ(rig.get_input_activity(), activity(false, false, 0)) << "no input yet, however long";

    rig.input.held = {kShift};
    rig.poll();
    rig.input.held.clear();
    rig.poll();
    const size_t events_before = rig.app.emitted.size();
    for (auto end = rig.clock.monotonic + 400s; rig.clock.monotonic < end;) {
        rig.input.pointer_at = Position{rig.input.pointer_at->x + 7, 300};
        rig.poll();
    }
    EXPECT_EQ(rig.app.emitted.size(), events_before);
    auto idle = rig.get_input_activity()["idleSeconds"].get<uint64_t>();
    EXPECT_TRUE(idle == 400 || idle == 401) << idle;
}

// A wall clock before 1970 records last input as 0, the same value as no input yet, so idle time
// then reads 0.
TEST(InputMonitor, AWallClockBefore1970GivesNoIdleTime) {
    MonitorRig rig;
    rig.clock.wall = std::chrono::system_clock::time_point{} - 1h;
    rig.input.held = {'A'};
    rig.poll();
    EXPECT_EQ(rig.activity.last_input_seconds.load(), 0u);
    rig.input.held.clear();
    rig.poll_for(5s);
    EXPECT_EQ(rig.get_input_activity(), activity(false, false, 0));
}

TEST(InputMonitor, ALostSourceEndsThePolling) {
    MonitorRig rig;
    rig.input.lost = true;
    // A lost source is detected before any key is asked, and poll returns no pause, which ends the
    // polling.
    EXPECT_FALSE(rig.monitor.poll());
    EXPECT_THAT(rig.input.asked, IsEmpty());
}

TEST(InputMonitorTime, UnixSecondsRoundDownAndStopAt1970) {
    using std::chrono::system_clock;
    // Seconds round down, so 1999 ms gives 1; any time before the epoch, even by 1 ms, gives 0.
    const std::pair<system_clock::duration, uint64_t> cases[] = {
        {0s, 0}, {1999ms, 1}, {-1ms, 0}, {-48h, 0}, {1'700'000'000s + 999ms, 1'700'000'000},
    };
    for (auto [since_epoch, seconds] : cases)
        EXPECT_EQ(unix_seconds_at(system_clock::time_point{} + since_epoch), seconds) << since_epoch.count();
}

TEST(InputMonitorTime, IdleSeconds) {
    // Each guarded case gives 0 rather than a negative or wrapped count; otherwise idle is now
    // minus last, 900 - 500 = 400.
    const std::tuple<uint64_t, uint64_t, uint64_t> cases[] = {
        {0, 1'000, 0},  // no input yet
        {500, 0, 0},    // the clock reads earlier than 1970
        {500, 480, 0},  // the clock went back
        {500, 900, 400},
    };
    for (auto [last, now, idle] : cases) EXPECT_EQ(idle_seconds(last, now), idle) << last << " " << now;
}
