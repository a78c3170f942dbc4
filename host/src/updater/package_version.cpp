/*
 * Refuses an update whose named version is missing, cannot be parsed or differs from the one
 * offered.
 */
#include "updater/package_version.hpp"

#include "updater/semver.hpp"

namespace plumwick::updater {

Status check_package_version(const std::optional<std::string>& named, const SemVer& offered, std::string_view where) {
    if (!named) return Error{"the update names no version (" + std::string(where) + ")"};
    auto version = SemVer::parse(*named);
    // A name that cannot be parsed gets the same message as a different version.
    if (!version || !(*version == offered))
        return Error{"the update holds version " + *named + ", not the version offered"};
    return success();
}

} // namespace plumwick::updater
