#pragma once

#include "fullscreen/window_system.hpp"

#include <functional>
#include <optional>

namespace plumwick {

// Decides whether another program's full-screen window covers the pet.
//
// The candidate is the last window activated on the pet's monitor (the one
// holding the pet window's centre). The pet is covered while the candidate
// is full-screen, not minimised, mapped and centred on that monitor.
// Activating a window on another monitor, the desktop, none or one of ours
// leaves the candidate alone, so a video left full-screen on one screen
// keeps the pet away there while the user works elsewhere.
//
// Driven only by the window system's events; `on_change` hears each change
// of the answer, never a repeat.
class FullscreenWatch {
public:
    FullscreenWatch(WindowSystem& windows, std::function<void(bool covered)> on_change);

    // `_NET_ACTIVE_WINDOW` changed on the root.
    void active_window_changed();
    // The watched window's state, geometry or mapping changed, or it is gone.
    void window_changed();
    // The pet window moved or the monitors changed.
    void layout_changed();

    bool covered() const { return covered_; }

private:
    std::optional<DesktopRect> pet_monitor();
    void decide();

    WindowSystem& windows_;
    std::function<void(bool)> on_change_;
    std::optional<WindowId> candidate_;
    bool covered_ = false;
};

} // namespace plumwick
