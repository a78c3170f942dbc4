#pragma once

namespace plumwick {

class Application;
class MonitorClock;
struct FullscreenState;
struct ClickThroughSettings;
struct InputActivityState;

// What the host commands act on.
struct CommandContext {
    Application& app;
    // Shared with the input monitor's thread.
    ClickThroughSettings& click_through;
    const InputActivityState& input_activity;
    MonitorClock& clock;
    FullscreenState& fullscreen;
};

} // namespace plumwick
