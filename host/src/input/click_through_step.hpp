#pragma once

#include "input/click_through_settings.hpp"

#include <chrono>
#include <optional>

namespace plumwick {

class Application;
class InputSource;
class MonitorClock;

// Decides, once per poll of the input monitor, whether the pet window takes
// mouse input, from the mode and pet rectangle the page reported. It also
// tells the page when the pointer enters or leaves the rectangle while the
// window follows the pet, and chooses the pause before the next poll.
// Lives on the input monitor's thread.
class ClickThroughStep {
public:
    static constexpr std::chrono::milliseconds kNearPause{33};
    static constexpr std::chrono::milliseconds kFarPause{100};
    // After the pointer leaves the pet the window goes on taking input this
    // long, so a quick return does not drop a click.
    static constexpr std::chrono::milliseconds kLeaveDelay{400};
    // Within this many pixels of the rectangle (in both directions) the pointer is polled faster.
    static constexpr int64_t kNearDistance = 50;

    ClickThroughStep(Application& app, const ClickThroughSettings& settings, MonitorClock& clock);

    // Runs one step; the pointer is read only while the window follows the pet.
    std::chrono::milliseconds run(InputSource& source);

private:
    enum class Applied { unknown, takes_input, ignores_input };

    std::chrono::milliseconds follow_pet(InputSource& source);
    // Tells the window (when it exists) and records the state either way, so
    // a missing window is not asked again until the target changes.
    void apply(Applied target);
    bool leave_delay_passed();

    Application& app_;
    const ClickThroughSettings& settings_;
    MonitorClock& clock_;
    Applied applied_ = Applied::unknown;
    bool pointer_inside_ = true;
    std::optional<std::chrono::steady_clock::time_point> leave_time_;
};

} // namespace plumwick
