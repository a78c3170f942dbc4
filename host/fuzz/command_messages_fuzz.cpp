// Raw page messages through the call router and the host's commands, with a
// fake window shell. Besides no crash, leak or undefined behaviour: every
// message gets one reply that serialises to JSON with `ok`;
// `update_pet_bounds` stores all four numbers or none; no argument outside
// i32 (u64 for `index`) is accepted.

#include "channel/call_router.hpp"
#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "fullscreen/fullscreen_state.hpp"
#include "fakes/fake_application.hpp"
#include "fakes/fake_monitor_clock.hpp"
#include "input/click_through_settings.hpp"
#include "input/input_monitor_state.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

using namespace plumwick;

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

bool whole_number_in(const Json& value, double low, double high) {
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    // Rejects fractions and out-of-range values: 1.0 passes, while 1.5 fails because trunc gives
    // 1.
    return std::trunc(number) == number && number >= low && number <= high;
}

// A recognisable starting value for the bounds fields, so that any write to them can be told apart
// from none.
constexpr int32_t kUntouched = 0x5a5a5a5a;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testing::FakeApplication app;
    ClickThroughSettings click_through;
    // Pre-filling all four fields lets the checks below see whether a call stored any of them.
    for (auto* field : {&click_through.pet_left, &click_through.pet_top, &click_through.pet_width,
                        &click_through.pet_height})
        field->store(kUntouched);
    InputActivityState activity;
    testing::FakeMonitorClock clock;
    FullscreenState fullscreen;
    CommandContext context{.app = app,
                           .click_through = click_through,
                           .input_activity = activity,
                           .clock = clock,
                           .fullscreen = fullscreen};
    const CallRouter router(make_command_table(context), {});

    const std::string_view message(reinterpret_cast<const char*>(data), size);
    const Result<Json> result = router.handle({"main", true}, message);

    // The reply as the page channel builds it.
    Json reply = {{"ok", result.ok()}};
    if (result)
        reply["value"] = result.value();
    else
        reply["error"] = result.error().message;
    // The dumped reply must parse back and still carry ok; this catches a reply whose dump is not
    // valid JSON.
    require(Json::parse(reply.dump(), nullptr, false).contains("ok"));

    const bool stored_none = click_through.pet_left == kUntouched && click_through.pet_top == kUntouched &&
                             click_through.pet_width == kUntouched && click_through.pet_height == kUntouched;
    // A rejected call must leave all four bounds fields at the marker.
    if (!result) {
        require(stored_none);
        return 0;
    }
    const Json call = Json::parse(message, nullptr, false);
    // A successful message that is not an object with args and a string name is not checked
    // further.
    if (!call.is_object() || !call.contains("args") || !call["name"].is_string()) return 0;
    const Json& args = call["args"];
    const std::string name = call["name"];
    if (name == "update_pet_bounds") {
        for (const char* key : {"x", "y", "w", "h"})
            require(whole_number_in(args[key], std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        const Position origin = app.pet.outer_position().value_or(Position{0, 0});
        // The stored left edge is x plus the pet's outer origin, or 0,0 without one, added in
        // uint32_t so overflow wraps: x = 2147483647 with origin.x = 1 gives INT32_MIN.
        require(click_through.pet_left == static_cast<int32_t>(uint32_t(args["x"].get<int64_t>()) + uint32_t(origin.x)));
        require(click_through.pet_top == static_cast<int32_t>(uint32_t(args["y"].get<int64_t>()) + uint32_t(origin.y)));
        require(click_through.pet_width == args["w"].get<int32_t>());
        require(click_through.pet_height == args["h"].get<int32_t>());
    } else if (name == "set_pet_to_monitor") {
        // A successful set_pet_to_monitor needs index to be a whole number from 0 up to the
        // largest uint64_t, compared as double.
        require(whole_number_in(args["index"], 0, double(std::numeric_limits<uint64_t>::max())));
    }
    return 0;
}
