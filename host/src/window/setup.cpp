#include "window/setup.hpp"

#include "core/application.hpp"
#include "core/identity.hpp"
#include "window/placement.hpp"

namespace plumwick {

Status run_setup(Application& app, const SetupSteps& steps) {
    // When no pet window exists, placement is skipped and the steps still run.
    if (Window* window = app.window(identity::kPetWindowLabel)) place_on_start_monitor(*window);
    for (const auto* step :
         {&steps.build_tray, &steps.register_shortcut, &steps.start_taskbar_hiding, &steps.start_input_monitor}) {
        // The steps run in this fixed order, and a failure stops the ones after it.
        if (!*step) continue;
        if (Status status = (*step)(); !status) return status;
    }
    return success();
}

} // namespace plumwick
