#pragma once

#include "core/result.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace plumwick::updater {

struct SemVer;

// A correctly signed older release offered as a newer one must not install:
// the version the package names for itself (`named`, absent when it names
// none; `where` says where it was looked for) has to be the one offered.
Status check_package_version(const std::optional<std::string>& named, const SemVer& offered, std::string_view where);

} // namespace plumwick::updater
