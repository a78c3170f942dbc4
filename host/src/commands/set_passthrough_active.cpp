/*
 * Lets the page switch click-through between following the pet and taking all input, then tells
 * the window backend.
 */
#include "channel/args.hpp"
#include "commands/click_through_changed.hpp"
#include "commands/command_context.hpp"
#include "commands/commands.hpp"
#include "input/click_through_settings.hpp"

namespace plumwick {

void add_set_passthrough_active(HandlerTable& table, CommandContext& context) {
    table.emplace("set_passthrough_active", [&context](const Json& args) -> Result<Json> {
        auto active = args::boolean(args, "active", "set_passthrough_active");
        if (!active) return active.error();
        // True stores follows_pet and false takes_all_input; this call never selects
        // ignores_all_input.
        context.click_through.mode.store(
            static_cast<int32_t>(*active ? PassthroughMode::follows_pet : PassthroughMode::takes_all_input));
        // After the store, so the backend reads the new mode.
        click_through_changed(context.app);
        return Json(nullptr);
    });
}

} // namespace plumwick
