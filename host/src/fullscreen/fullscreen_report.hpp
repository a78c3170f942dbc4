#pragma once

namespace plumwick {

class Application;
struct FullscreenState;

// Records the full-screen watch's new answer and tells the page with
// `fullscreen-change`. The end of a cover also ends the page's suppression,
// so the toggle is a toggle again even if the page never says so.
void report_fullscreen_change(Application& app, FullscreenState& state, bool covered);

} // namespace plumwick
