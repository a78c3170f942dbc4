#pragma once

#include "updater/installer.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace plumwick::windows_shell {

// Runs the downloaded installer: the setup program itself, or the package
// through msiexec, stored in a fresh folder under the temporary folder and
// started with the program's own launch arguments. The installer waits for
// this program to end before it replaces its files.
class WindowsInstallerStarter final : public updater::Installer {
public:
    explicit WindowsInstallerStarter(std::vector<std::string> launch_arguments)
        : launch_arguments_(std::move(launch_arguments)) {}

    Status install(std::span<const uint8_t> package) override;

private:
    std::vector<std::string> launch_arguments_;
};

// A new, empty folder under the user's temporary folder.
Result<std::filesystem::path> make_fresh_temp_folder();

// The running program's arguments after its own name.
std::vector<std::string> own_launch_arguments();

} // namespace plumwick::windows_shell
