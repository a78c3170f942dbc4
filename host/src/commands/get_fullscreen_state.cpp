#include "commands/command_context.hpp"
#include "commands/commands.hpp"
#include "fullscreen/fullscreen_state.hpp"

namespace plumwick {

void add_get_fullscreen_state(HandlerTable& table, CommandContext& context) {
    // For a page that loads after the last change: events are sent only on a change.
    table.emplace("get_fullscreen_state", [&state = context.fullscreen](const Json&) -> Result<Json> {
        return Json{{"isCovered", state.covered.load()}};
    });
}

} // namespace plumwick
