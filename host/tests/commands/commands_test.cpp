/*
 * Tests the host's command table through CommandRig, an InputRig whose commands act on fake
 * application, window, fullscreen, activity and clock objects. A test invokes a command with JSON
 * argument text. call gives the Result and reply gives the answer as JSON text. The test then
 * checks the answer, the stored click-through values or the fake window's call log. Decoding is
 * strict: a wrong type, a missing key, a fractional number or a value outside the target integer
 * range fails. The error names the argument in backquotes and the command, and nothing is stored
 * or sent to the window. Pet bounds are shifted by the window's position, and monitor listings
 * give both physical and page-scaled sizes.
 */
#include "fakes/input_rig.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace plumwick;
using plumwick::testing::InputRig;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// The host commands over fakes, with the click-through values they stored.
struct CommandRig : InputRig {
    // The fields come back in the order mode, left, top, width, height, so a single vector
    // comparison covers every stored value.
    std::vector<int32_t> stored() const {
        return {click_through.mode, click_through.pet_left, click_through.pet_top, click_through.pet_width,
                click_through.pet_height};
    }
};

// The arguments are taken as position then size, while the description is built with the size
// before the position.
MonitorDescription monitor(std::optional<std::string> name, int32_t x, int32_t y, uint32_t w, uint32_t h,
                           double scale) {
    return {std::move(name), {w, h}, {x, y}, scale};
}

} // namespace

// The names are expected in alphabetical order, which is the order the table is iterated.
TEST(CommandTable, HoldsTheTwelveCommands) {
    CommandRig rig;
    std::vector<std::string> names;
    for (const auto& [name, handler] : rig.commands) names.push_back(name);
    EXPECT_THAT(names, ElementsAre("get_fullscreen_state", "get_input_activity", "hide_window", "list_monitors",
                                   "repaint_window", "set_cursor_passthrough", "set_passthrough_active",
                                   "set_passthrough_mode", "set_pet_suppressed", "set_pet_to_monitor", "show_window",
                                   "update_pet_bounds"));
}

// One case of malformed arguments: the command, its JSON argument text, and the argument the error
// must name.
struct BadCall {
    const char* command;
    const char* args;
    const char* argument; // the one the error must name
};

class RejectedCall : public ::testing::TestWithParam<BadCall> {};

TEST_P(RejectedCall, NamesTheArgumentAndTheCommandAndChangesNothing) {
    CommandRig rig;
    // Two monitors exist so that index problems come from decoding, not from an empty list.
    rig.app.pet.monitor_list = {monitor("A", 0, 0, 1920, 1080, 1.0), monitor("B", 1920, 0, 1920, 1080, 1.0)};
    const auto before = rig.stored();
    auto result = rig.call(GetParam().command, GetParam().args);
    ASSERT_FALSE(result) << result->dump();
    EXPECT_THAT(result.error().message, HasSubstr(std::string("`") + GetParam().argument + "`"));
    EXPECT_THAT(result.error().message, HasSubstr(GetParam().command));
    // Nothing stored, no suppression and no window calls prove that decoding fails before any
    // effect.
    EXPECT_EQ(rig.stored(), before);
    EXPECT_FALSE(rig.fullscreen.pet_suppressed);
    EXPECT_THAT(rig.app.pet.calls, IsEmpty());
}

// The cases cover: 10.5 (fractional), a missing h, the wrong key names, a string y, h one above
// INT32_MAX and x one below INT32_MIN. With four nulls the error names x, the first one checked.
// Indices -1, 1.0, 2^64 and "1" fail, as do mode true, active 1 or "true", and missing keys.
INSTANTIATE_TEST_SUITE_P(
    Decoding, RejectedCall,
    ::testing::Values(BadCall{"update_pet_bounds", R"({"x":10.5,"y":1,"w":2,"h":3})", "x"},
                      BadCall{"update_pet_bounds", R"({"x":1,"y":1,"w":2})", "h"},
                      BadCall{"update_pet_bounds", R"({"x":1,"y":1,"width":2,"height":3})", "w"},
                      BadCall{"update_pet_bounds", R"({"x":1,"y":"1","w":2,"h":3})", "y"},
                      BadCall{"update_pet_bounds", R"({"x":1,"y":1,"w":2,"h":2147483648})", "h"},
                      BadCall{"update_pet_bounds", R"({"x":-2147483649,"y":1,"w":2,"h":3})", "x"},
                      BadCall{"update_pet_bounds", R"({"x":null,"y":null,"w":null,"h":null})", "x"},
                      BadCall{"set_passthrough_mode", R"({"mode":1.5})", "mode"},
                      BadCall{"set_passthrough_mode", R"({"mode":true})", "mode"},
                      BadCall{"set_passthrough_mode", R"({"active":true})", "mode"},
                      BadCall{"set_passthrough_active", R"({"active":1})", "active"},
                      BadCall{"set_passthrough_active", R"({"active":"true"})", "active"},
                      BadCall{"set_cursor_passthrough", R"({"ignore":null})", "ignore"},
                      BadCall{"set_cursor_passthrough", R"({})", "ignore"},
                      BadCall{"set_pet_to_monitor", R"({"index":-1})", "index"},
                      BadCall{"set_pet_to_monitor", R"({"index":1.0})", "index"},
                      BadCall{"set_pet_to_monitor", R"({"index":18446744073709551616})", "index"},
                      BadCall{"set_pet_to_monitor", R"({"index":"1"})", "index"},
                      BadCall{"set_pet_suppressed", R"({"suppressed":1})", "suppressed"},
                      BadCall{"set_pet_suppressed", R"({})", "suppressed"}));

TEST(UpdatePetBounds, StoresTheRectangleInDesktopCoordinates) {
    CommandRig rig;
    rig.app.pet.position = {1920, 0};
    // With the window at (1920, 0), x 50 becomes 1970 and y 60 stays 60. The negative width is
    // kept as given, the extra key is ignored and the mode stays 0.
    EXPECT_EQ(rig.reply("update_pet_bounds", R"({"x":50,"y":60,"w":-200,"h":300,"extra":"ignored"})"), "null");
    EXPECT_EQ(rig.stored(), (std::vector<int32_t>{0, 1970, 60, -200, 300}));
}

// Without a window, or when its position cannot be read, the offset is (0, 0) and the values are
// stored unchanged.
TEST(UpdatePetBounds, UsesTheOriginWhenTheWindowPositionIsUnknown) {
    CommandRig missing;
    missing.app.has_window = false;
    EXPECT_EQ(missing.reply("update_pet_bounds", R"({"x":5,"y":6,"w":7,"h":8})"), "null");
    EXPECT_EQ(missing.stored(), (std::vector<int32_t>{0, 5, 6, 7, 8}));

    CommandRig unreadable;
    unreadable.app.pet.position = {1920, 0};
    unreadable.app.pet.fail_position_query = true;
    EXPECT_EQ(unreadable.reply("update_pet_bounds", R"({"x":5,"y":6,"w":7,"h":8})"), "null");
    EXPECT_EQ(unreadable.stored(), (std::vector<int32_t>{0, 5, 6, 7, 8}));
}

TEST(UpdatePetBounds, AcceptsTheLimitsAndWrapsTheSums) {
    CommandRig rig;
    rig.app.pet.position = {1, -1};
    // With the position at (1, -1), INT32_MAX + 1 wraps to INT32_MIN and INT32_MIN − 1 wraps to
    // INT32_MAX, while width and height are stored as given.
    EXPECT_EQ(rig.reply("update_pet_bounds", R"({"x":2147483647,"y":-2147483648,"w":2147483647,"h":-2147483648})"),
              "null");
    EXPECT_EQ(rig.stored(), (std::vector<int32_t>{0, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN}));
}

TEST(PassthroughCommands, StoreTheModeAsGiven) {
    // set_passthrough_active stores 1 for true and 0 for false. set_passthrough_mode stores any
    // 32-bit integer unchanged, including INT32_MIN.
    const std::pair<const char*, const char*> steps[] = {
        {"set_passthrough_mode", R"({"mode":7})"},
        {"set_passthrough_active", R"({"active":true})"},
        {"set_passthrough_mode", R"({"mode":-2147483648})"},
        {"set_passthrough_active", R"({"active":false})"},
        {"set_passthrough_mode", R"({"mode":2})"},
    };
    CommandRig rig;
    std::vector<int32_t> modes;
    for (auto [command, args] : steps) {
        EXPECT_EQ(rig.reply(command, args), "null");
        modes.push_back(rig.click_through.mode);
    }
    EXPECT_THAT(modes, ElementsAre(7, 1, INT32_MIN, 0, 2));
    // The monitor's thread switches the window; its input shape follows each report at once.
    EXPECT_EQ(rig.app.pet.calls, std::vector<std::string>(5, "click_through_changed"));
}

TEST(UpdatePetBounds, TellsTheWindow) {
    CommandRig rig;
    EXPECT_EQ(rig.reply("update_pet_bounds", R"({"x":5,"y":6,"w":7,"h":8})"), "null");
    // Bounds updates notify the window once, just as mode changes do.
    EXPECT_THAT(rig.app.pet.calls, ElementsAre("click_through_changed"));
}

TEST(FullscreenCommands, AnswerTheCoveredStateAndStoreTheSuppression) {
    CommandRig rig;
    // The answer is an object with the single key isCovered, read from the fake fullscreen state.
    EXPECT_EQ(rig.reply("get_fullscreen_state"), R"({"isCovered":false})");
    rig.fullscreen.covered = true;
    EXPECT_EQ(rig.reply("get_fullscreen_state"), R"({"isCovered":true})");
    EXPECT_EQ(rig.reply("set_pet_suppressed", R"({"suppressed":true})"), "null");
    EXPECT_TRUE(rig.fullscreen.pet_suppressed);
    EXPECT_EQ(rig.reply("set_pet_suppressed", R"({"suppressed":false})"), "null");
    EXPECT_FALSE(rig.fullscreen.pet_suppressed);
    // The fullscreen commands never touch the window.
    EXPECT_THAT(rig.app.pet.calls, IsEmpty());
}

TEST(SetCursorPassthrough, SwitchesTheWindowAtOnceAndLeavesTheModeAlone) {
    CommandRig rig;
    EXPECT_EQ(rig.reply("set_cursor_passthrough", R"({"ignore":true})"), "null");
    EXPECT_EQ(rig.reply("set_cursor_passthrough", R"({"ignore":false})"), "null");
    EXPECT_THAT(rig.app.pet.calls, ElementsAre("ignore_cursor", "take_cursor"));
    // This command calls the window directly; the stored mode stays at its initial 0.
    EXPECT_EQ(rig.click_through.mode, 0);

    CommandRig missing;
    missing.app.has_window = false;
    // Without a window the command still answers null rather than an error.
    EXPECT_EQ(missing.reply("set_cursor_passthrough", R"({"ignore":true})"), "null");
}

TEST(WindowCommands, ShowThenFocusAndHide) {
    CommandRig rig;
    EXPECT_EQ(rig.reply("show_window"), "null");
    EXPECT_EQ(rig.reply("hide_window"), "null");
    EXPECT_EQ(rig.reply("hide_window"), "null");
    EXPECT_EQ(rig.reply("repaint_window"), "null");
    // show_window both shows and focuses; repeated hides are each passed on, not merged.
    EXPECT_THAT(rig.app.pet.calls, ElementsAre("show", "set_focus", "hide", "hide", "repaint"));

    CommandRig missing;
    missing.app.has_window = false;
    // Without a window every command answers null except list_monitors, which gives "[]"; the
    // index argument is only decoded by set_pet_to_monitor.
    for (const char* command : {"show_window", "hide_window", "repaint_window", "list_monitors", "set_pet_to_monitor"})
        EXPECT_EQ(missing.reply(command, R"({"index":0})"), std::string(command) == "list_monitors" ? "[]" : "null");
}

TEST(ListMonitors, DescribesEachMonitorInSystemOrder) {
    CommandRig rig;
    // Unnamed monitors get a fixed label followed by index + 1. CSS sizes are the physical size
    // divided by the scale and rounded: 2560 / 1.5 = 1706.67 becomes 1707, and 1367 / 2 = 683.5
    // becomes 684. Only the monitor at (0, 0) is primary, and keys keep their insertion order.
    rig.app.pet.monitor_list = {monitor("DP-1", 0, 0, 1920, 1080, 1.0), monitor(std::nullopt, 1920, 0, 2560, 1440, 1.5),
                                monitor(std::nullopt, -1367, 0, 1367, 768, 2.0)};
    EXPECT_EQ(rig.reply("list_monitors"),
              R"([{"index":0,"name":"DP-1","width_phys":1920,"height_phys":1080,"width_css":1920,"height_css":1080,)"
              R"("scale_factor":1.0,"is_primary":true},)"
              R"({"index":1,"name":"显示器 2","width_phys":2560,"height_phys":1440,"width_css":1707,"height_css":960,)"
              R"("scale_factor":1.5,"is_primary":false},)"
              R"({"index":2,"name":"显示器 3","width_phys":1367,"height_phys":768,"width_css":684,"height_css":384,)"
              R"("scale_factor":2.0,"is_primary":false}])");
}

TEST(ListMonitors, NoMonitorIsPrimaryWithoutOneAtTheOrigin) {
    CommandRig rig;
    // L starts at x −1920 and R starts at y 1, so neither sits exactly at the origin.
    rig.app.pet.monitor_list = {monitor("L", -1920, 0, 1920, 1080, 1.0), monitor("R", 0, 1, 1920, 1080, 1.0)};
    Json list = rig.call("list_monitors", "{}").value();
    EXPECT_EQ(list[0]["is_primary"], false);
    EXPECT_EQ(list[1]["is_primary"], false);
}

TEST(ListMonitors, AFailedQueryGivesAnEmptyList) {
    CommandRig rig;
    // An empty monitor list stands for a failed query.
    rig.app.pet.monitor_list.reset();
    EXPECT_EQ(rig.reply("list_monitors"), "[]");
}

TEST(SetPetToMonitor, CoversTheChosenMonitorPositionFirst) {
    CommandRig rig;
    rig.app.pet.monitor_list = {monitor("A", 0, 0, 1920, 1080, 1.0), monitor("B", 1920, 0, 2560, 1440, 1.5)};
    // The answer is true; the window moves to the monitor's position first and then takes its
    // physical size.
    EXPECT_EQ(rig.reply("set_pet_to_monitor", R"({"index":1})"), "true");
    EXPECT_THAT(rig.app.pet.calls, ElementsAre("set_position 1920,0", "set_size 2560x1440"));
}

TEST(SetPetToMonitor, AnIndexOutOfRangeOrAFailedQueryMovesNothing) {
    CommandRig rig;
    rig.app.pet.monitor_list = {monitor("A", 0, 0, 1920, 1080, 1.0), monitor("B", 1920, 0, 2560, 1440, 1.5)};
    // Index 2 is past the end and the largest 64-bit value decodes but matches no monitor; both
    // answer null, as does a failed query.
    EXPECT_EQ(rig.reply("set_pet_to_monitor", R"({"index":2})"), "null");
    EXPECT_EQ(rig.reply("set_pet_to_monitor", R"({"index":18446744073709551615})"), "null");
    rig.app.pet.monitor_list.reset();
    EXPECT_EQ(rig.reply("set_pet_to_monitor", R"({"index":0})"), "null");
    EXPECT_THAT(rig.app.pet.calls, IsEmpty());
}

TEST(GetInputActivity, AnswersTheFlagsAndTheIdleTimeInKeyOrder) {
    CommandRig rig;
    // Unknown arguments are ignored. Keys come out in insertion order, not alphabetical order.
    EXPECT_EQ(rig.reply("get_input_activity", R"({"unused":1})"),
              R"({"isTyping":false,"isClicking":false,"idleSeconds":0})");
    rig.activity.clicking = true;
    // The idle time is the clock's Unix seconds minus the last input time, so setting it 12
    // seconds back gives 12.
    rig.activity.last_input_seconds = rig.clock.unix_seconds() - 12;
    EXPECT_EQ(rig.reply("get_input_activity"), R"({"isTyping":false,"isClicking":true,"idleSeconds":12})");
}
