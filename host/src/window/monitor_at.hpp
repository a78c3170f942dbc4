#pragma once

#include "core/geometry.hpp"

#include <cstddef>
#include <optional>
#include <vector>

namespace plumwick {

// The monitor whose area holds `point`, the first of overlapping ones;
// nothing when the point lies on none. A window that cannot be placed
// freely (a Wayland layer surface) takes the monitor its requested position
// lies on.
std::optional<size_t> monitor_at(const std::vector<MonitorDescription>& monitors, Position point);

} // namespace plumwick
