#include "window/taskbar_hiding.hpp"

namespace plumwick {

void keep_out_of_taskbar(TopLevelWindows& windows) {
    for (auto id : windows.list()) {
        if (!windows.belongs_to_this_process(id) || !windows.is_visible(id)) continue;
        auto hints = windows.hints(id);
        // Both hints are written together, so a window lacking either one gets both set.
        if (hints.skip_taskbar && hints.skip_pager) continue;
        windows.set_hints(id, {.skip_taskbar = true, .skip_pager = true});
    }
}

void run_taskbar_hiding(TopLevelWindows& windows, const std::function<void(std::chrono::milliseconds)>& sleep) {
    for (int pass = 0; pass < 5; ++pass) {
        // The sleep comes before each pass, so the first pass runs after one second and the last
        // after five.
        sleep(std::chrono::seconds(1));
        keep_out_of_taskbar(windows);
    }
}

} // namespace plumwick
