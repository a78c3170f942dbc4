#pragma once

#include "channel/call_router.hpp"

namespace plumwick {

struct CommandContext;

// The host's commands, one handler per file, registered in command_table.cpp.
HandlerTable make_command_table(CommandContext& context);

} // namespace plumwick
