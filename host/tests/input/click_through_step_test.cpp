/*
 * Tests the click-through step. Each run decides whether the pet window takes or ignores cursor
 * input and returns how long to pause before the next run. `StepRig` adds the step to the shared
 * fake rig and sets the mode and pet rectangle in the shared settings. It advances the fake clock
 * by each returned pause, so runs follow real timing. Assertions read the window's logged cursor
 * calls and the page events, which must carry no payload. The cases cover the modes, the
 * rectangle's edges and near zone, the delay before ignoring input after a leave, outside
 * switches, extreme sizes, and a missing pointer or window.
 */
#include "fakes/input_rig.hpp"
#include "input/click_through_step.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace plumwick;
using namespace std::chrono_literals;
using plumwick::testing::InputRig;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct StepRig : InputRig {
    ClickThroughStep step{app, click_through, clock};

    // Clears the calls made while the rig was built, so each test sees only the step's own window
    // calls.
    StepRig() { app.pet.calls.clear(); }

    void set_mode(PassthroughMode mode) { click_through.mode = static_cast<int32_t>(mode); }
    void set_rect(int32_t left, int32_t top, int32_t width, int32_t height) {
        click_through.pet_left = left;
        click_through.pet_top = top;
        click_through.pet_width = width;
        click_through.pet_height = height;
    }
    // One step, then the pause it asked for.
    std::chrono::milliseconds run_at(Position pointer) {
        input.pointer_at = pointer;
        auto pause = step.run(input);
        // Advancing by the returned pause moves the fake clock as if the thread had slept, which
        // the 400 ms leave delay depends on.
        clock.advance(pause);
        return pause;
    }
    std::vector<std::string> events() const {
        std::vector<std::string> names;
        for (const auto& e : app.emitted) {
            EXPECT_TRUE(e.payload.is_null()) << e.event;
            names.push_back(e.event);
        }
        return names;
    }
};

} // namespace

TEST(ClickThroughStep, FirstStepInModeZeroTakesInputOnceAndNeverReadsThePointer) {
    StepRig rig;
    // In the default mode, the first run switches to taking input; later runs repeat nothing and
    // each pauses 100 ms.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rig.run_at({10, 10}), 100ms);
    EXPECT_THAT(rig.app.pet.calls, ElementsAre("take_cursor"));
    EXPECT_EQ(rig.input.pointer_reads, 0);
    EXPECT_THAT(rig.events(), IsEmpty());
}

TEST(ClickThroughStep, UnknownModesActAsModeZero) {
    // Each value outside the known modes, the most negative int32 included, switches back to
    // taking input just as mode 0 does.
    for (int32_t mode : {7, -1, INT32_MIN}) {
        StepRig rig;
        rig.set_mode(PassthroughMode::ignores_all_input);
        rig.run_at({0, 0});
        rig.click_through.mode = mode;
        rig.run_at({0, 0});
        rig.run_at({0, 0});
        EXPECT_THAT(rig.app.pet.calls, ElementsAre("ignore_cursor", "take_cursor")) << mode;
    }
}

struct PointerCase {
    Position pointer;
    bool inside;
    std::chrono::milliseconds pause;
};

class ClickThroughRectangle : public ::testing::TestWithParam<PointerCase> {};

// The rectangle x 100, y 100, w 200, h 200 covers 100..300 in both directions, edges included.
TEST_P(ClickThroughRectangle, InsideTestAndPause) {
    // The pause is 33 ms within 50 px of the rectangle and 100 ms beyond that. x 350 is 50 px
    // right of the edge at 300 and gets 33 ms, while x 351 gets 100 ms. y 49 is 51 px above 100,
    // and (350, 350) is 50 px off on both axes and still near.
    StepRig rig;
    rig.set_rect(100, 100, 200, 200);
    rig.set_mode(PassthroughMode::follows_pet);
    // The pointer counts as inside at start, so only a pointer outside sends `cursor-pet-leave`.
    EXPECT_EQ(rig.run_at(GetParam().pointer), GetParam().pause);
    EXPECT_EQ(rig.events().empty(), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(Edges, ClickThroughRectangle,
                         ::testing::Values(PointerCase{{300, 300}, true, 33ms}, PointerCase{{100, 100}, true, 33ms},
                                           PointerCase{{301, 300}, false, 33ms}, PointerCase{{99, 200}, false, 33ms},
                                           PointerCase{{350, 200}, false, 33ms}, PointerCase{{351, 200}, false, 100ms},
                                           PointerCase{{200, 49}, false, 100ms}, PointerCase{{350, 350}, false, 33ms},
                                           PointerCase{{-5000, 200}, false, 100ms}));

// The leave at x 400 is 100 px out, so the pauses are 100 ms. The second run outside comes 200 ms
// after the leave, and the return inside comes at 300 ms. That is before 400 ms, so the step sends
// `cursor-pet-enter` and never ignores input.
TEST(ClickThroughStep, ALeaveAndAQuickReturnNeverStopTakingInput) {
    StepRig rig;
    rig.set_rect(100, 100, 200, 200);
    rig.run_at({150, 150}); // mode 0: takes input
    rig.set_mode(PassthroughMode::follows_pet);
    rig.run_at({150, 150});
    rig.run_at({400, 150});
    rig.clock.advance(100ms);
    rig.run_at({400, 150});
    rig.run_at({150, 150});
    rig.clock.advance(500ms);
    rig.run_at({150, 150});
    EXPECT_THAT(rig.events(), ElementsAre("cursor-pet-leave", "cursor-pet-enter"));
    EXPECT_THAT(rig.app.pet.calls, ElementsAre("take_cursor"));
}

TEST(ClickThroughStep, LeavingForGoodIgnoresInputAtTheFirstStepFourHundredMillisecondsLater) {
    StepRig rig;
    rig.set_rect(100, 100, 200, 200);
    rig.run_at({150, 150});
    rig.set_mode(PassthroughMode::follows_pet);
    rig.clock.monotonic = {};
    // Each run pauses 100 ms, so runs at 0, 100, 200 and 300 ms still take input; the run at 400
    // ms is the first to switch.
    rig.run_at({1000, 1000}); // leaves at 0 ms; pauses are 100 ms away from the pet
    while (rig.clock.monotonic < std::chrono::steady_clock::time_point{} + 400ms) {
        EXPECT_THAT(rig.app.pet.calls, ElementsAre("take_cursor"));
        rig.run_at({1000, 1000});
    }
    rig.run_at({1000, 1000}); // 400 ms after the leave
    EXPECT_THAT(rig.app.pet.calls, ElementsAre("take_cursor", "ignore_cursor"));
    // Later runs outside repeat neither the switch nor the leave event.
    for (int i = 0; i < 10; ++i) rig.run_at({1000, 1000});
    EXPECT_THAT(rig.app.pet.calls, ElementsAre("take_cursor", "ignore_cursor"));
    EXPECT_THAT(rig.events(), ElementsAre("cursor-pet-leave"));
}

// Leaving mode 2 checks the pointer at once, and with the pointer on the pet, input is taken at
// the first run, with no delay, and an enter event is sent.
TEST(ClickThroughStep, FromModeTwoWithThePointerOnThePetTakesInputAtOnce) {
    StepRig rig;
    rig.set_mode(PassthroughMode::ignores_all_input);
    rig.run_at({10, 10});
    rig.run_at({10, 10});
    rig.set_mode(PassthroughMode::follows_pet);
    rig.run_at({10, 10}); // inside the start rectangle 0, 0, 400, 500
    EXPECT_THAT(rig.app.pet.calls, ElementsAre("ignore_cursor", "take_cursor"));
    EXPECT_THAT(rig.events(), ElementsAre("cursor-pet-enter"));
}

// The step acts on what it last set rather than on the window's state. A switch made behind its
// back survives five runs in mode 0. Mode changes issue their call even when the window already
// matches, as the second `ignore_cursor` shows.
TEST(ClickThroughStep, AnOutsideSwitchStaysUntilTheStepSwitchesItself) {
    StepRig rig;
    rig.run_at({10, 10});
    (void)rig.app.pet.set_ignore_cursor_events(true); // as set_cursor_passthrough does
    for (int i = 0; i < 5; ++i) rig.run_at({10, 10});
    EXPECT_TRUE(rig.app.pet.ignores_cursor);
    rig.set_mode(PassthroughMode::ignores_all_input);
    rig.run_at({10, 10});
    rig.set_mode(PassthroughMode::takes_all_input);
    rig.run_at({10, 10});
    EXPECT_FALSE(rig.app.pet.ignores_cursor);
    EXPECT_THAT(rig.app.pet.calls, ElementsAre("take_cursor", "ignore_cursor", "ignore_cursor", "take_cursor"));
}

// With width -10 the rectangle is empty, so a pointer 5 px left of it is outside. The first run
// sends the leave, and the run after 400 ms ignores input. No take_cursor comes first.
TEST(ClickThroughStep, ANegativeSizeContainsNoPoint) {
    StepRig rig;
    rig.set_rect(100, 100, -10, 200);
    rig.set_mode(PassthroughMode::follows_pet);
    for (int i = 0; i < 15; ++i) rig.run_at({95, 150}); // 33 ms apart: past the 400 ms delay
    EXPECT_THAT(rig.events(), ElementsAre("cursor-pet-leave"));
    EXPECT_THAT(rig.app.pet.calls, ElementsAre("ignore_cursor"));
}

// The bottom edge is INT32_MIN plus INT32_MAX, that is -1. The right edge, INT32_MAX-10 plus
// INT32_MAX, exceeds 32 bits. (INT32_MAX, -5) counts as inside only if that sum does not wrap, and
// (0, 0) lies outside.
TEST(ClickThroughStep, RectanglesAtThe32BitLimitsDoNotWrap) {
    StepRig rig;
    rig.set_rect(INT32_MAX - 10, INT32_MIN, INT32_MAX, INT32_MAX);
    rig.set_mode(PassthroughMode::follows_pet);
    rig.run_at({INT32_MAX, -5});
    EXPECT_THAT(rig.events(), IsEmpty()) << "inside";
    rig.run_at({0, 0});
    EXPECT_THAT(rig.events(), ElementsAre("cursor-pet-leave"));
}

// With no pointer position, the step neither switches nor sends events and returns the far-away
// pause of 100 ms.
TEST(ClickThroughStep, AnUnreadablePointerChangesNothing) {
    StepRig rig;
    rig.set_mode(PassthroughMode::follows_pet);
    rig.input.pointer_at.reset();
    EXPECT_EQ(rig.step.run(rig.input), 100ms);
    EXPECT_THAT(rig.app.pet.calls, IsEmpty());
    EXPECT_THAT(rig.events(), IsEmpty());
}

// After a failed window lookup, the step does not ask again for the same target. Restoring the
// window alone brings no call, while switching to mode 2 does.
TEST(ClickThroughStep, AMissingWindowIsNotAskedAgainUntilTheTargetChanges) {
    StepRig rig;
    rig.app.has_window = false;
    rig.run_at({0, 0});
    rig.app.has_window = true;
    rig.run_at({0, 0});
    EXPECT_THAT(rig.app.pet.calls, IsEmpty());
    rig.set_mode(PassthroughMode::ignores_all_input);
    rig.run_at({0, 0});
    EXPECT_THAT(rig.app.pet.calls, ElementsAre("ignore_cursor"));
}
