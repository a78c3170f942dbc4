#pragma once

#include "core/result.hpp"

#include <filesystem>

namespace plumwick::updater {

struct SemVer;

// Puts a verified update package in place of the running installation and
// arranges for the new version to start once this program has ended. On
// failure the installation is left as it was.
class Installer {
public:
    virtual ~Installer() = default;
    // A new, empty file where the package is to be downloaded (beside the
    // installation when the installer unpacks it there), only this user's.
    virtual Result<std::filesystem::path> new_package_file() = 0;
    // Installs the package in `package` when it holds `version`, the version
    // that was offered; a package of any other version is refused.
    virtual Status install(const std::filesystem::path& package, const SemVer& version) = 0;
};

} // namespace plumwick::updater
