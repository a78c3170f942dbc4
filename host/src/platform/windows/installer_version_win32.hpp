#pragma once

#include "platform/windows/windows_installer.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace plumwick::windows_shell {

// The version an installer names for itself, or nothing when it names none:
// a setup program's ProductVersion in its version resource, an installer
// package's ProductVersion property.
std::optional<std::string> installer_own_version(updater::WindowsInstallerKind kind, const std::filesystem::path& file);

} // namespace plumwick::windows_shell
