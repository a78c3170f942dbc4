#include "commands/command_table.hpp"

#include "commands/command_context.hpp"

namespace plumwick {

HandlerTable make_command_table(CommandContext& /*context*/) {
    HandlerTable table;
    return table;
}

} // namespace plumwick
