#pragma once

#include "updater/installer.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace plumwick::windows_shell {

// Runs the downloaded installer: the setup program itself, or the package
// through msiexec, stored in a fresh folder under the temporary folder and
// started with the program's own launch arguments, when the installer names
// the offered version as its own. The installer waits for this program to
// end before it replaces its files.
class WindowsInstallerStarter final : public updater::Installer {
public:
    explicit WindowsInstallerStarter(std::vector<std::string> launch_arguments)
        : launch_arguments_(std::move(launch_arguments)) {}

    Result<std::filesystem::path> new_package_file() override;
    Status install(const std::filesystem::path& package, const updater::SemVer& version) override;

private:
    std::vector<std::string> launch_arguments_;
};

// A new, empty folder under the user's temporary folder.
Result<std::filesystem::path> make_fresh_temp_folder();

// The running program's arguments after its own name.
std::vector<std::string> own_launch_arguments();

} // namespace plumwick::windows_shell
