#pragma once

#include "input/click_through_step.hpp"

#include <chrono>
#include <cstdint>
#include <optional>

namespace plumwick {

class Application;
class InputSource;
class MonitorClock;
struct ClickThroughSettings;
struct InputActivityState;

// Watches the desktop's keyboard and mouse buttons by polling, keeps the
// shared input state, sends `input-activity` when typing or clicking starts
// or stops, and runs the click-through step after the input part of each poll.
class InputMonitor {
public:
    struct Shared {
        InputActivityState& activity;
        const ClickThroughSettings& click_through;
    };

    InputMonitor(Application& app, InputSource& source, MonitorClock& clock, Shared shared);

    // One poll. Answers the pause before the next one, or nothing when the
    // source is lost for good.
    std::optional<std::chrono::milliseconds> poll();

private:
    Application& app_;
    InputSource& source_;
    MonitorClock& clock_;
    InputActivityState& activity_;
    ClickThroughStep click_through_;
    uint32_t poll_counter_ = 0;
};

} // namespace plumwick
