#pragma once

#include "core/result.hpp"

#include <string_view>

namespace plumwick::updater {

// Checks an RFC 3339 date and time (`2024-05-01T10:30:00Z`,
// `2024-05-01t10:30:00.5+08:00`); the error names what is wrong.
Status check_rfc3339_date_time(std::string_view text);

} // namespace plumwick::updater
