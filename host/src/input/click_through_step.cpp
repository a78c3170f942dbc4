/*
 * Runs the click-through decision once per poll. run reads the mode: ignores_all_input and
 * takes_all_input (and any unknown value) set a fixed window state and the long pause, while
 * follows_pet compares the pointer with the pet rectangle, emits enter and leave events, and drops
 * input only after kLeaveDelay. The window is told only when the target differs from applied_.
 */
#include "input/click_through_step.hpp"

#include "core/application.hpp"
#include "core/identity.hpp"
#include "core/window.hpp"
#include "input/input_monitor_clock.hpp"
#include "input/input_source.hpp"

namespace plumwick {

namespace {

// How far `value` lies outside [low, high]; 0 inside.
int64_t distance_outside(int64_t value, int64_t low, int64_t high) {
    if (value < low) return low - value;
    if (value > high) return value - high;
    return 0;
}

} // namespace

ClickThroughStep::ClickThroughStep(Application& app, const ClickThroughSettings& settings, MonitorClock& clock)
    : app_(app), settings_(settings), clock_(clock) {}

std::chrono::milliseconds ClickThroughStep::run(InputSource& source) {
    switch (static_cast<PassthroughMode>(settings_.mode.load())) {
    case PassthroughMode::follows_pet:
        return follow_pet(source);
    case PassthroughMode::ignores_all_input:
        leave_time_.reset();
        if (applied_ != Applied::ignores_input) apply(Applied::ignores_input);
        // Marked outside, so switching to follows_pet with the pointer over the pet takes input
        // and emits cursor-pet-enter.
        pointer_inside_ = false;
        return kFarPause;
    default:
        leave_time_.reset();
        // Marked inside, so switching to follows_pet with the pointer away emits cursor-pet-leave
        // and starts the leave delay.
        pointer_inside_ = true;
        if (applied_ != Applied::takes_input) apply(Applied::takes_input);
        return kFarPause;
    }
}

std::chrono::milliseconds ClickThroughStep::follow_pet(InputSource& source) {
    std::optional<Position> pointer = source.pointer();
    if (!pointer) return kFarPause;

    // Wide arithmetic: edges near the 32-bit limits and negative sizes must not overflow.
    const int64_t left = settings_.pet_left.load(), top = settings_.pet_top.load();
    const int64_t right = left + settings_.pet_width.load(), bottom = top + settings_.pet_height.load();
    const int64_t dx = distance_outside(pointer->x, left, right);
    const int64_t dy = distance_outside(pointer->y, top, bottom);
    // Both edges belong to the rectangle; a negative size contains no point.
    const bool inside = left <= pointer->x && pointer->x <= right && top <= pointer->y && pointer->y <= bottom;
    // With the rectangle spanning x 0 to 400 and y inside it, a pointer at x 440 is 40 away and
    // polled every 33 ms; at x 460, every 100 ms.
    const auto pause = dx <= kNearDistance && dy <= kNearDistance ? kNearPause : kFarPause;

    if (inside) {
        leave_time_.reset();
        if (!pointer_inside_) {
            if (applied_ != Applied::takes_input) apply(Applied::takes_input);
            app_.emit("cursor-pet-enter", nullptr);
        }
        pointer_inside_ = true;
    } else {
        if (pointer_inside_) {
            // Timed from the first poll outside; a return inside clears it, so the delay starts
            // afresh on the next leave.
            leave_time_ = clock_.monotonic_now();
            app_.emit("cursor-pet-leave", nullptr);
        }
        // The poll that sets leave_time_ sees no elapsed time, so input is dropped on a later poll
        // 400 ms or more after leaving.
        if (leave_time_ && leave_delay_passed()) {
            leave_time_.reset();
            if (applied_ != Applied::ignores_input) apply(Applied::ignores_input);
        }
        pointer_inside_ = false;
    }
    return pause;
}

bool ClickThroughStep::leave_delay_passed() {
    auto elapsed = std::chrono::floor<std::chrono::milliseconds>(clock_.monotonic_now() - *leave_time_);
    if (elapsed.count() < 0) elapsed = {}; // a clock that went back counts as no time
    return elapsed >= kLeaveDelay;
}

void ClickThroughStep::apply(Applied target) {
    if (Window* window = app_.window(identity::kPetWindowLabel))
        (void)window->set_ignore_cursor_events(target == Applied::ignores_input);
    applied_ = target;
}

} // namespace plumwick
