#pragma once

#include "updater/installer.hpp"
#include "updater/semver.hpp"
#include "updater/temp_folder.hpp"

#include <string>
#include <vector>

namespace plumwick::testing {

// Hands out package files in a folder of its own; keeps the content and the
// version of every package it is given and answers `outcome`.
class FakeInstaller final : public updater::Installer {
public:
    struct Installed {
        std::string content;
        std::string version;
    };
    std::vector<Installed> installed;
    Status outcome = success();
    TempFolder folder;

    Result<std::filesystem::path> new_package_file() override {
        const auto path = folder / ("package-" + std::to_string(++files_));
        write_file(path, "");
        return path;
    }

    Status install(const std::filesystem::path& package, const updater::SemVer& version) override {
        installed.push_back({read_file(package), std::to_string(version.major) + "." + std::to_string(version.minor) +
                                                     "." + std::to_string(version.patch)});
        return outcome;
    }

    // Package files still on disk.
    size_t files_left() const {
        return size_t(std::distance(std::filesystem::directory_iterator(folder.path()), {}));
    }

private:
    int files_ = 0;
};

} // namespace plumwick::testing
