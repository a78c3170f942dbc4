/*
 * Declares the registration functions the command table calls, each adding one named handler to a
 * HandlerTable; the handlers capture the CommandContext or its members by reference, so the
 * context must outlive the table.
 */
#pragma once

#include "channel/call_router.hpp"

namespace plumwick {

// Only declared here: callers pass it by reference and the handlers read its shared state at the
// time they are called.
struct CommandContext;

// Each adds one host command to the table; defined in a file of its own.
void add_get_fullscreen_state(HandlerTable& table, CommandContext& context);
void add_get_input_activity(HandlerTable& table, CommandContext& context);
void add_hide_window(HandlerTable& table, CommandContext& context);
void add_list_monitors(HandlerTable& table, CommandContext& context);
void add_set_cursor_passthrough(HandlerTable& table, CommandContext& context);
void add_set_passthrough_active(HandlerTable& table, CommandContext& context);
void add_set_passthrough_mode(HandlerTable& table, CommandContext& context);
void add_set_pet_suppressed(HandlerTable& table, CommandContext& context);
void add_set_pet_to_monitor(HandlerTable& table, CommandContext& context);
void add_show_window(HandlerTable& table, CommandContext& context);
void add_update_pet_bounds(HandlerTable& table, CommandContext& context);

} // namespace plumwick
