#pragma once

#include "core/result.hpp"

#include <functional>

namespace plumwick {

class Application;

// The setup step's parts after the initial placement, in the order they run.
// An empty slot is skipped; the first failure ends the setup step.
struct SetupSteps {
    std::function<Status()> build_tray;
    std::function<Status()> register_shortcut;
    std::function<Status()> start_taskbar_hiding;
    std::function<Status()> start_input_monitor;
};

// Places the pet window over the start monitor, then runs the steps.
Status run_setup(Application& app, const SetupSteps& steps);

} // namespace plumwick
