/*
 * Answers the page with the monitors the pet window sees, in the system's order.
 */
#include "commands/command_context.hpp"
#include "commands/commands.hpp"
#include "core/application.hpp"
#include "core/identity.hpp"
#include "core/window.hpp"
#include "window/monitor_info.hpp"

namespace plumwick {

void add_list_monitors(HandlerTable& table, CommandContext& context) {
    table.emplace("list_monitors", [&app = context.app](const Json&) -> Result<Json> {
        Window* window = app.window(identity::kPetWindowLabel);
        // No pet window and a failed monitor query both answer an empty list, never an error.
        if (!window) return Json::array();
        auto monitors = window->monitors();
        if (!monitors) return Json::array();
        return monitor_list_json(*monitors);
    });
}

} // namespace plumwick
