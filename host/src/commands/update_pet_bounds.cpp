/*
 * Turns the pet rectangle the page reports into desktop coordinates and stores it in the
 * click-through settings that the input monitor's step reads.
 */
#include "channel/args.hpp"
#include "commands/click_through_changed.hpp"
#include "commands/command_context.hpp"
#include "commands/commands.hpp"
#include "core/application.hpp"
#include "core/identity.hpp"
#include "core/window.hpp"
#include "input/click_through_settings.hpp"

namespace plumwick {

namespace {

// Unsigned addition wraps instead of overflowing; INT32_MAX plus 1 gives INT32_MIN.
int32_t wrapping_sum(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

} // namespace

// The page reports the rectangle relative to the window; it is stored in
// desktop coordinates of this moment and does not follow later moves.
void add_update_pet_bounds(HandlerTable& table, CommandContext& context) {
    table.emplace("update_pet_bounds", [&context](const Json& args) -> Result<Json> {
        constexpr std::string_view kCall = "update_pet_bounds";
        // Arguments are checked in order; the first missing or malformed one returns its error and
        // nothing is stored.
        auto x = args::i32(args, "x", kCall);
        if (!x) return x.error();
        auto y = args::i32(args, "y", kCall);
        if (!y) return y.error();
        auto w = args::i32(args, "w", kCall);
        if (!w) return w.error();
        auto h = args::i32(args, "h", kCall);
        if (!h) return h.error();

        Position origin{0, 0};
        // Without a window or a readable position the origin stays 0,0; with the window at (100,
        // 200), an x of 10 stores pet_left 110.
        if (Window* window = context.app.window(identity::kPetWindowLabel))
            origin = window->outer_position().value_or(Position{0, 0});

        ClickThroughSettings& settings = context.click_through;
        settings.pet_left.store(wrapping_sum(*x, origin.x));
        settings.pet_top.store(wrapping_sum(*y, origin.y));
        settings.pet_width.store(*w);
        settings.pet_height.store(*h);
        click_through_changed(context.app);
        return Json(nullptr);
    });
}

} // namespace plumwick
