/*
 * Builds the host command table. Each add_ function puts its entries into one name-keyed map, all
 * given the same CommandContext, and the filled map is returned by value.
 */
#include "commands/command_table.hpp"

#include "commands/command_context.hpp"
#include "commands/commands.hpp"

namespace plumwick {

HandlerTable make_command_table(CommandContext& context) {
    HandlerTable table;
    add_get_fullscreen_state(table, context);
    add_get_input_activity(table, context);
    add_hide_window(table, context);
    add_list_monitors(table, context);
    add_set_cursor_passthrough(table, context);
    add_set_passthrough_active(table, context);
    add_set_passthrough_mode(table, context);
    add_set_pet_suppressed(table, context);
    add_set_pet_to_monitor(table, context);
    add_show_window(table, context);
    add_update_pet_bounds(table, context);
    return table;
}

} // namespace plumwick
