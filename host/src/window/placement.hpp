#pragma once

#include "core/geometry.hpp"

#include <optional>
#include <vector>

namespace plumwick {

class Window;

// The monitor the pet window covers at start: the first one at (0, 0), else
// the first of the list; none for an empty list.
std::optional<MonitorDescription> choose_start_monitor(const std::vector<MonitorDescription>& monitors);

// Moves the window onto the monitor and sizes it to the whole monitor, in
// physical pixels, position first. Failures are discarded.
void cover_monitor(Window& window, const MonitorDescription& monitor);

// The start-up placement: nothing moves when the monitors cannot be listed.
void place_on_start_monitor(Window& window);

} // namespace plumwick
