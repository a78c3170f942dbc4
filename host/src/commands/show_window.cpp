/*
 * Shows the pet window through show_pet_window when the page asks, always answering null.
 */
#include "commands/command_context.hpp"
#include "commands/commands.hpp"
#include "window/window_routines.hpp"

namespace plumwick {

void add_show_window(HandlerTable& table, CommandContext& context) {
    table.emplace("show_window", [&app = context.app](const Json&) -> Result<Json> {
        show_pet_window(app);
        return Json(nullptr);
    });
}

} // namespace plumwick
