#include "window/monitor_at.hpp"

namespace plumwick {

std::optional<size_t> monitor_at(const std::vector<MonitorDescription>& monitors, Position point) {
    for (size_t i = 0; i < monitors.size(); ++i) {
        const MonitorDescription& m = monitors[i];
        const int64_t dx = int64_t(point.x) - m.position.x, dy = int64_t(point.y) - m.position.y;
        // Each area is half-open: a monitor at x 1920 that is 1920 wide holds x 1920 to 3839, so x
        // 3840 falls to the next one.
        if (dx >= 0 && dy >= 0 && dx < int64_t(m.size.width) && dy < int64_t(m.size.height)) return i;
    }
    return std::nullopt;
}

} // namespace plumwick
