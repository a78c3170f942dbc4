/*
 * Picks the start monitor and stretches the pet window over it; place_on_start_monitor joins the
 * two, reading the monitor list from the window itself.
 */
#include "window/placement.hpp"

#include "core/window.hpp"

#include <algorithm>

namespace plumwick {

std::optional<MonitorDescription> choose_start_monitor(const std::vector<MonitorDescription>& monitors) {
    if (monitors.empty()) return std::nullopt;
    auto at_origin = std::find_if(monitors.begin(), monitors.end(),
                                  [](const MonitorDescription& m) { return m.position == Position{0, 0}; });
    return at_origin != monitors.end() ? *at_origin : monitors.front();
}

// Position is set before size, and both results are dropped, so a refused move still lets the
// resize run.
void cover_monitor(Window& window, const MonitorDescription& monitor) {
    (void)window.set_position(monitor.position);
    (void)window.set_size(monitor.size);
}

void place_on_start_monitor(Window& window) {
    auto monitors = window.monitors();
    if (!monitors) return;
    if (auto chosen = choose_start_monitor(*monitors)) cover_monitor(window, *chosen);
}

} // namespace plumwick
