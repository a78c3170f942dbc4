#pragma once

#include "core/call_router.hpp"

namespace plumwick {

struct CommandContext;

// Each adds one host command to the table; defined in a file of its own.

} // namespace plumwick
