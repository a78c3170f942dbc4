#pragma once

#include "core/geometry.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace plumwick {

using WindowId = uint32_t;

// A rectangle on the desktop, physical pixels.
struct DesktopRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool contains(Position point) const {
        return point.x >= x && point.y >= y && point.x < x + width && point.y < y + height;
    }
    Position centre() const { return {x + width / 2, y + height / 2}; }
    bool operator==(const DesktopRect&) const = default;
};

// What the watcher needs to know of another program's window.
struct WindowFacts {
    bool fullscreen = false;
    // Minimised: a full-screen window can be iconified without leaving full screen.
    bool hidden = false;
    bool mapped = false;
    DesktopRect frame;
};

enum class WindowRole { application, desktop, ours };

// The desktop's windows as the full-screen watcher reads them. Every answer
// is read afresh; a window may be gone by the time it is asked about.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // False when the window manager does not name the active window.
    virtual bool names_active_window() = 0;
    // The active window, or nothing (none, or not readable).
    virtual std::optional<WindowId> active_window() = 0;
    virtual WindowRole role(WindowId window) = 0;
    // Nothing when the window is gone.
    virtual std::optional<WindowFacts> facts(WindowId window) = 0;
    virtual std::vector<DesktopRect> monitors() = 0;
    // The pet window's frame; nothing while it cannot be read.
    virtual std::optional<DesktopRect> pet_frame() = 0;
    // Asks for the events of this window (state, configure, unmap, destroy)
    // instead of the last one watched; nothing stops them when absent.
    virtual void watch(std::optional<WindowId> window) = 0;
};

} // namespace plumwick
