/*
 * Stores the watch's answer before emitting it, so a page that queries on the event reads the new
 * value.
 */
#include "fullscreen/fullscreen_report.hpp"

#include "core/application.hpp"
#include "fullscreen/fullscreen_state.hpp"

namespace plumwick {

void report_fullscreen_change(Application& app, FullscreenState& state, bool covered) {
    state.covered = covered;
    if (!covered) state.pet_suppressed = false;
    app.emit("fullscreen-change", Json{{"isCovered", covered}});
}

} // namespace plumwick
