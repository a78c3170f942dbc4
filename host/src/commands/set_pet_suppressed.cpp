/*
 * Records whether the page draws nothing while the pet is covered, for the tray and the shortcut
 * to read.
 */
#include "channel/args.hpp"
#include "commands/command_context.hpp"
#include "commands/commands.hpp"
#include "fullscreen/fullscreen_state.hpp"

namespace plumwick {

void add_set_pet_suppressed(HandlerTable& table, CommandContext& context) {
    table.emplace("set_pet_suppressed", [&state = context.fullscreen](const Json& args) -> Result<Json> {
        auto suppressed = args::boolean(args, "suppressed", "set_pet_suppressed");
        if (!suppressed) return suppressed.error();
        // No event and no backend call; report_fullscreen_change clears it when the cover ends.
        state.pet_suppressed.store(*suppressed);
        return Json(nullptr);
    });
}

} // namespace plumwick
