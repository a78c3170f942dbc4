#pragma once

#include "core/geometry.hpp"
#include "core/result.hpp"

#include <string_view>
#include <vector>

namespace plumwick {

// A window of the web-view shell. Every operation may be called from any
// thread; the backend carries it out on the event loop.
class Window {
public:
    virtual ~Window() = default;

    virtual std::string_view label() const = 0;

    virtual Status show() = 0;
    virtual Status hide() = 0;
    virtual Status set_focus() = 0;
    virtual Result<bool> is_visible() = 0;

    virtual Result<Position> outer_position() = 0;
    virtual Result<Size> inner_size() = 0;
    virtual Result<double> scale_factor() = 0;
    virtual Status set_position(Position position) = 0;
    virtual Status set_size(Size size) = 0;

    // The monitors in the system's order.
    virtual Result<std::vector<MonitorDescription>> monitors() = 0;

    // While set, every mouse event over the window goes to what lies below it.
    virtual Status set_ignore_cursor_events(bool ignore) = 0;

    // The page reported a new pass-through mode or click rectangle; a backend
    // whose input shape depends on them applies them now.
    virtual void click_through_changed() = 0;

    // Draws the whole page afresh, for a backend whose web view keeps pixels
    // of page areas that turned transparent.
    virtual Status repaint() = 0;
};

} // namespace plumwick
