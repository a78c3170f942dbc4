#pragma once

#include "core/geometry.hpp"
#include "core/json.hpp"

#include <cstdint>
#include <vector>

namespace plumwick {

// A physical length in CSS pixels: divided by the scale factor, rounded
// half away from zero and clamped to the signed 32-bit range; a result that
// is not a number is 0.
int32_t css_pixels(uint32_t physical, double scale_factor);

// The monitors as the page sees them, in the system's order: index, name (or
// "显示器 " and index + 1), physical and CSS size, scale factor, and whether
// the monitor stands at (0, 0), the only mark of the primary monitor.
Json monitor_list_json(const std::vector<MonitorDescription>& monitors);

} // namespace plumwick
