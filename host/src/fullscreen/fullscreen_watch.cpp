/*
 * Tracks one candidate window and reports when it covers the pet's monitor in full screen. The
 * constructor decides once at start; active_window_changed may adopt a new candidate and asks the
 * window system to watch it; every entry point ends in decide, which calls on_change only when the
 * answer differs from covered_.
 */
#include "fullscreen/fullscreen_watch.hpp"

#include <algorithm>

namespace plumwick {

namespace {

// The first monitor in the list that contains the point wins; none gives nothing.
std::optional<DesktopRect> monitor_at(const std::vector<DesktopRect>& monitors, Position point) {
    auto found = std::ranges::find_if(monitors, [&](const DesktopRect& monitor) { return monitor.contains(point); });
    if (found == monitors.end()) return std::nullopt;
    return *found;
}

} // namespace

FullscreenWatch::FullscreenWatch(WindowSystem& windows, std::function<void(bool)> on_change)
    : windows_(windows), on_change_(std::move(on_change)) {
    active_window_changed();
}

std::optional<DesktopRect> FullscreenWatch::pet_monitor() {
    auto pet = windows_.pet_frame();
    if (!pet) return std::nullopt;
    return monitor_at(windows_.monitors(), pet->centre());
}

void FullscreenWatch::active_window_changed() {
    // Without a named active window no candidate is taken, and decide answers uncovered.
    if (!windows_.names_active_window()) return decide();
    auto active = windows_.active_window();
    if (active && active != candidate_ && windows_.role(*active) == WindowRole::application) {
        auto facts = windows_.facts(*active);
        auto here = pet_monitor();
        if (facts && here && here->contains(facts->frame.centre())) {
            candidate_ = active;
            windows_.watch(candidate_);
        }
    }
    decide();
}

void FullscreenWatch::window_changed() { decide(); }

void FullscreenWatch::layout_changed() { decide(); }

void FullscreenWatch::decide() {
    bool covered = false;
    if (candidate_ && windows_.names_active_window()) {
        auto facts = windows_.facts(*candidate_);
        if (!facts) {
            // Closed: nothing of it can cover the pet again.
            candidate_.reset();
            windows_.watch(std::nullopt);
        } else if (auto here = pet_monitor()) {
            covered = facts->fullscreen && !facts->hidden && facts->mapped && here->contains(facts->frame.centre());
        }
    }
    if (covered == covered_) return;
    covered_ = covered;
    // Since covered_ starts false, a start with nothing covering the pet never calls on_change.
    on_change_(covered);
}

} // namespace plumwick
