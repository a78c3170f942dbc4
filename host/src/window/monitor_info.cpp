#include "window/monitor_info.hpp"

#include <cmath>
#include <limits>
#include <string>

namespace plumwick {

int32_t css_pixels(uint32_t physical, double scale_factor) {
    // Example: 3840 physical pixels at scale 1.5 give 2560. A scale of 0 gives infinity, which is
    // clamped to the maximum, and 0 pixels at scale 0 give NaN, hence 0.
    const double css = std::round(double(physical) / scale_factor);
    if (std::isnan(css)) return 0;
    if (css <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (css >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(css);
}

Json monitor_list_json(const std::vector<MonitorDescription>& monitors) {
    Json list = Json::array();
    for (uint64_t index = 0; index < monitors.size(); ++index) {
        const MonitorDescription& m = monitors[index];
        // An unnamed monitor gets the fallback label with its one-based number, so index 0 ends in
        // 1.
        list.push_back(Json{
            {"index", index},
            {"name", m.name ? *m.name : "显示器 " + std::to_string(index + 1)},
            {"width_phys", m.size.width},
            {"height_phys", m.size.height},
            {"width_css", css_pixels(m.size.width, m.scale_factor)},
            {"height_css", css_pixels(m.size.height, m.scale_factor)},
            {"scale_factor", m.scale_factor},
            {"is_primary", m.position == Position{0, 0}},
        });
    }
    return list;
}

} // namespace plumwick
