/*
 * Checks css_pixels, which divides a physical pixel count by a scale, rounds it and clamps it, and
 * checks that monitor_list_json turns an empty list into "[]".
 */
#include "window/monitor_info.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

using namespace plumwick;

// 2560/1.5=1706.67 gives 1707, and 1367/2=683.5 gives 684. A zero scale gives INT32_MAX, a tiny
// negative scale gives INT32_MIN, and a NaN or infinite scale gives 0.
TEST(MonitorInfo, CssPixelsRoundHalfAwayFromZeroAndClampToSigned32Bit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::tuple<uint32_t, double, int32_t> cases[] = {
        {2560, 1.5, 1707},   {1367, 2.0, 684},       {1440, 1.5, 960},  {2560, 1.25, 2048}, {1, 2.0, 1},
        {3, -2.0, -2},       {1920, 1.0, 1920},      {0, 1.0, 0},       {4294967295u, 1.0, INT32_MAX},
        {1000, 0.0, INT32_MAX}, {1000, -1e-9, INT32_MIN}, {1000, nan, 0}, {1000, inf, 0},
    };
    for (auto [physical, scale, css] : cases) EXPECT_EQ(css_pixels(physical, scale), css) << physical << " / " << scale;
}

TEST(MonitorInfo, AnEmptyListIsAnEmptyArray) { EXPECT_EQ(monitor_list_json({}).dump(), "[]"); }
