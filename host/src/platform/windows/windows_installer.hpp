#pragma once

#include "core/result.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plumwick::updater {

enum class WindowsInstallerKind { setup_program, installer_package };

// The installer to run, taken out of a verified download.
struct WindowsInstaller {
    WindowsInstallerKind kind;
    std::string file_name; // a name to store it under, with its extension
    std::vector<uint8_t> bytes;
};

// The download itself when it is a setup program (`.exe`) or an installer
// package (`.msi`), or the first of them inside a zip archive; anything else
// fails with "invalid updater binary format".
Result<WindowsInstaller> take_windows_installer(std::span<const uint8_t> download);

// A program and its arguments, one element per argument.
struct ProcessCommand {
    std::string program;
    std::vector<std::string> arguments;
};

// How the stored installer is started in passive mode: a setup program
// directly, an installer package through `msiexec.exe` from `system_folder`.
// `launch_arguments` are the running program's own arguments, handed on to
// the new version by a setup program.
ProcessCommand windows_installer_command(WindowsInstallerKind kind, const std::string& installer_path,
                                         const std::string& system_folder,
                                         std::span<const std::string> launch_arguments);

} // namespace plumwick::updater
