#include "channel/args.hpp"
#include "commands/command_context.hpp"
#include "commands/commands.hpp"
#include "core/application.hpp"
#include "core/identity.hpp"
#include "core/window.hpp"
#include "window/placement.hpp"

namespace plumwick {

void add_set_pet_to_monitor(HandlerTable& table, CommandContext& context) {
    table.emplace("set_pet_to_monitor", [&app = context.app](const Json& args) -> Result<Json> {
        auto index = args::u64(args, "index", "set_pet_to_monitor");
        if (!index) return index.error();
        Window* window = app.window(identity::kPetWindowLabel);
        if (!window) return Json(nullptr);
        auto monitors = window->monitors();
        if (!monitors || *index >= monitors->size()) return Json(nullptr);
        // The whole monitor, not its work area: the pet may stand over the panels too.
        cover_monitor(*window, (*monitors)[*index]);
        return Json(true);
    });
}

} // namespace plumwick
