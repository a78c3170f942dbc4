/*
 * Checks input_region, which picks the part of the pet window that takes pointer input from the
 * click-through method, the mode, whether the window is ignoring input, the pet rectangle, the
 * window origin and the window size. One table covers the rules for each method, mode and state. A
 * second table covers moving the pet rectangle into window coordinates and cutting it to the
 * window, up to the 32-bit integer limits. Two smaller tests check that PetRectangle::read copies
 * the four stored settings and that monitor_at returns the index of the monitor holding a point,
 * or nullopt.
 */
#include "input/click_through_settings.hpp"
#include "window/input_region.hpp"
#include "window/monitor_at.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>

using namespace plumwick;

namespace {

using By = ClickThroughBy;
using Kind = InputRegion::Kind;

// With the window at 0,0 and 1920x1080, this rectangle lies wholly inside it, so the expected
// rectangle region has exactly the pet's numbers.
constexpr PetRectangle kPet{100, 200, 300, 400};
constexpr Position kOrigin{0, 0};
constexpr Size kWindow{1920, 1080};
constexpr InputRegion kWhole{Kind::whole, {}};
constexpr InputRegion kNothing{Kind::nothing, {}};
constexpr InputRegion kPetRegion{Kind::rectangle, {100, 200, 300, 400}};

// The fields follow the order of input_region's first three arguments plus the expected result;
// name becomes the test name.
struct RegionCase {
    const char* name;
    By by;
    int32_t mode;
    bool ignoring;
    InputRegion expected;
};

class InputRegionRule : public ::testing::TestWithParam<RegionCase> {};

TEST_P(InputRegionRule, GivesTheRegionForModeAndState) {
    const RegionCase& c = GetParam();
    EXPECT_EQ(input_region(c.by, c.mode, c.ignoring, kPet, kOrigin, kWindow), c.expected);
}

// The final lambda names each instance after RegionCase::name, so names must be unique and valid
// test identifiers.
INSTANTIATE_TEST_SUITE_P(
    Table, InputRegionRule,
    ::testing::Values(
        // X11: all input while the poll has the window take it; while it has the window ignore input,
        // the pet rectangle still takes presses in mode 1, so one ahead of the next poll reaches the page.
        RegionCase{"PollTakingInput", By::pointer_poll, 1, false, kWhole},
        RegionCase{"PollIgnoringInFollowMode", By::pointer_poll, 1, true, kPetRegion},
        RegionCase{"PollIgnoringInMode2", By::pointer_poll, 2, true, kNothing},
        RegionCase{"PollIgnoringInMode0", By::pointer_poll, 0, true, kNothing},
        // A layer surface: the mode alone, and being told to ignore wins.
        RegionCase{"SurfaceMode0", By::input_region, 0, false, kWhole},
        RegionCase{"SurfaceMode1", By::input_region, 1, false, kPetRegion},
        RegionCase{"SurfaceMode2", By::input_region, 2, false, kNothing},
        RegionCase{"SurfaceUnknownModeActsAs0", By::input_region, 7, false, kWhole},
        RegionCase{"SurfaceToldToIgnoreInMode0", By::input_region, 0, true, kNothing},
        RegionCase{"SurfaceToldToIgnoreInMode1", By::input_region, 1, true, kNothing}),
    [](const auto& info) { return std::string(info.param.name); });

struct ClipCase {
    const char* name;
    PetRectangle pet;
    Position origin;
    InputRegion expected;
};

class PetRegionClipping : public ::testing::TestWithParam<ClipCase> {};

TEST_P(PetRegionClipping, KeepsThePartInsideTheWindow) {
    const ClipCase& c = GetParam();
    // The surface method in mode 1, not ignoring, is the case that yields the pet rectangle, so
    // only the clipping varies here.
    EXPECT_EQ(input_region(By::input_region, 1, false, c.pet, c.origin, kWindow), c.expected);
}

// These limits make sums such as left plus width overflow 32 bits. EdgesAtTheIntegerLimits expects
// no region rather than a wrapped rectangle.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Example cuts: left -50 with width 300 ends at 250, and top -20 with height 400 ends at 380,
// giving 0,0,250,380. On the other side, 1800+300=2100 is cut to 1920, giving width 120, and
// 1000+400=1400 is cut to 1080, giving height 80.
INSTANTIATE_TEST_SUITE_P(
    Table, PetRegionClipping,
    ::testing::Values(
        // A pet reported on the second monitor, with the window there too.
        ClipCase{"RelativeToTheWindow", {2020, 200, 300, 400}, {1920, 0}, {Kind::rectangle, {100, 200, 300, 400}}},
        ClipCase{"CutAtTheLeftAndTopEdges", {-50, -20, 300, 400}, kOrigin, {Kind::rectangle, {0, 0, 250, 380}}},
        ClipCase{"CutAtTheRightAndBottomEdges", {1800, 1000, 300, 400}, kOrigin, {Kind::rectangle, {1800, 1000, 120, 80}}},
        ClipCase{"WhollyOnAnotherMonitor", {2020, 200, 300, 400}, kOrigin, kNothing},
        ClipCase{"NegativeSize", {100, 200, -300, 400}, kOrigin, kNothing},
        ClipCase{"ZeroSize", {100, 200, 0, 0}, kOrigin, kNothing},
        ClipCase{"EdgesAtTheIntegerLimits", {kMax, kMin, kMax, kMax}, kOrigin, kNothing},
        // kMin + kMax ends at -1, 9 pixels into a window at -10.
        ClipCase{"HugeFromFarLeft", {kMin, kMin, kMax, kMax}, {-10, -10}, {Kind::rectangle, {0, 0, 9, 9}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PetRectangleRead, TakesTheStoredValues) {
    ClickThroughSettings settings;
    settings.pet_left = -5;
    settings.pet_top = 6;
    settings.pet_width = 7;
    settings.pet_height = 8;
    const PetRectangle pet = PetRectangle::read(settings);
    EXPECT_EQ((std::array{pet.left, pet.top, pet.width, pet.height}), (std::array{-5, 6, 7, 8}));
}

// The first field is left empty, with the size w by h at x,y and scale 1.0.
MonitorDescription monitor(int32_t x, int32_t y, uint32_t w, uint32_t h) { return {std::nullopt, {w, h}, {x, y}, 1.0}; }

// Each monitor holds x from left up to but not including left+width, and likewise for y. So -1,-1
// falls in the third monitor, and 0,1080 falls just below the first.
TEST(MonitorAt, FindsTheMonitorHoldingThePointAndNothingOffThem) {
    const std::vector<MonitorDescription> monitors = {monitor(0, 0, 1920, 1080), monitor(1920, 0, 1920, 1080),
                                                      monitor(-1280, -1024, 1280, 1024)};
    EXPECT_EQ(monitor_at(monitors, {0, 0}), 0u);
    EXPECT_EQ(monitor_at(monitors, {1919, 1079}), 0u);
    EXPECT_EQ(monitor_at(monitors, {1920, 0}), 1u); // the far edge belongs to the next monitor
    EXPECT_EQ(monitor_at(monitors, {-1, -1}), 2u);
    EXPECT_EQ(monitor_at(monitors, {0, 1080}), std::nullopt);
    EXPECT_EQ(monitor_at(monitors, {kMin, kMax}), std::nullopt);
    // An empty list finds nothing.
    EXPECT_EQ(monitor_at({}, {0, 0}), std::nullopt);
}

} // namespace
