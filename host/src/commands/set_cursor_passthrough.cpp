#include "channel/args.hpp"
#include "commands/command_context.hpp"
#include "commands/commands.hpp"
#include "core/application.hpp"
#include "core/identity.hpp"
#include "core/window.hpp"

namespace plumwick {

// Switches the window at once, past the click-through step: the step does not
// hear of it and corrects it only when it next switches the window itself.
void add_set_cursor_passthrough(HandlerTable& table, CommandContext& context) {
    table.emplace("set_cursor_passthrough", [&app = context.app](const Json& args) -> Result<Json> {
        auto ignore = args::boolean(args, "ignore", "set_cursor_passthrough");
        if (!ignore) return ignore.error();
        if (Window* window = app.window(identity::kPetWindowLabel)) (void)window->set_ignore_cursor_events(*ignore);
        return Json(nullptr);
    });
}

} // namespace plumwick
