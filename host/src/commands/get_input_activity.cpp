/*
 * Answers the page's query for the typing and clicking state the input monitor last recorded, with
 * the clock read at the time of the call.
 */
#include "commands/command_context.hpp"
#include "commands/commands.hpp"
#include "input/input_monitor_clock.hpp"
#include "input/input_monitor_state.hpp"

namespace plumwick {

void add_get_input_activity(HandlerTable& table, CommandContext& context) {
    table.emplace("get_input_activity", [&context](const Json&) -> Result<Json> {
        return input_activity_json(context.input_activity, context.clock.unix_seconds());
    });
}

} // namespace plumwick
