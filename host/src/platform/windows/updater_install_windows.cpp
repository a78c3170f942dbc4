/*
 * Prepares and starts the Windows setup program for an update. A download goes into a file in a
 * fresh temporary folder. install reads that file back whole, extracts the installer, stores it in
 * a second fresh folder and checks that the installer's own version matches the announced one.
 * Only then does it start the installer with this program's launch arguments, and it does not wait
 * for the installer to finish.
 */
#include "platform/windows/updater_install_windows.hpp"

#include "platform/windows/command_line.hpp"
#include "platform/windows/installer_version_win32.hpp"
#include "platform/windows/win32_text.hpp"
#include "platform/windows/windows_installer.hpp"
#include "updater/package_version.hpp"

#include <windows.h>

#include <shellapi.h>

#include <fstream>
#include <iterator>
#include <random>

namespace plumwick::windows_shell {

namespace {

std::wstring system_folder() {
    wchar_t folder[MAX_PATH] = {};
    // The returned length excludes the terminator; 0 on failure gives an empty string.
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, length);
}

Status start_process(const updater::ProcessCommand& command, const std::filesystem::path& folder) {
    std::vector<std::wstring> arguments;
    for (const std::string& argument : command.arguments) arguments.push_back(widen(argument));
    std::wstring program = widen(command.program);
    // line.data() is passed as a writable buffer because CreateProcessW may modify the command
    // line it is given.
    std::wstring line = command_line(program, arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The program is also passed as the application name, so no search path is consulted, and the
    // process starts in the installer's own folder.
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &process))
        return win32_error("cannot start the installer " + command.program);
    // Both handles are closed at once: the installer keeps running, and nothing here waits for it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return success();
}

} // namespace

Result<std::filesystem::path> make_fresh_temp_folder() {
    wchar_t temp[MAX_PATH + 1] = {};
    // The returned length excludes the terminator, and the temporary path already ends with a
    // backslash.
    DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0) return win32_error("cannot find the temporary folder");
    std::random_device random;
    // Up to 16 random names are tried; only an "already exists" failure leads to another attempt.
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::filesystem::path folder =
            std::filesystem::path(std::wstring(temp, length)) / (L"plumwick-pet-update-" + std::to_wstring(random()));
        // CreateDirectoryW fails when the folder exists, so nobody else's folder is reused.
        if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return win32_error("cannot create a temporary folder");
    }
    return Error{"cannot create a temporary folder"};
}

std::vector<std::string> own_launch_arguments() {
    int count = 0;
    // Entry 0 is the program itself, so the copy starts at 1; a null result copies nothing.
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> list;
    for (int i = 1; arguments && i < count; ++i) list.push_back(narrow(arguments[i]));
    LocalFree(arguments);
    return list;
}

Result<std::filesystem::path> WindowsInstallerStarter::new_package_file() {
    auto folder = make_fresh_temp_folder();
    if (!folder) return folder.error();
    std::filesystem::path path = *folder / L"download";
    // An empty file is created at once so that the path exists before the download writes to it.
    std::ofstream(path, std::ios::binary).flush();
    return path;
}

Status WindowsInstallerStarter::install(const std::filesystem::path& package_file, const updater::SemVer& version) {
    // The package (a setup program of some megabytes, held to the download limit) is read whole.
    std::ifstream in(package_file, std::ios::binary);
    const std::vector<uint8_t> package{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that could not be opened leaves the stream failed without end-of-file, and that case
    // ends here.
    if (!in.eof() && in.fail()) return Error{"cannot read the download " + narrow(package_file.wstring())};
    auto installer = updater::take_windows_installer(package);
    if (!installer) return installer.error();
    auto folder = make_fresh_temp_folder();
    if (!folder) return folder.error();
    std::filesystem::path path = *folder / widen(installer->file_name);
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(installer->bytes.data()), std::streamsize(installer->bytes.size()));
        // flush reports false when the write failed.
        if (!out.flush()) return Error{"cannot store the installer in " + narrow(folder->wstring())};
    }
    // The version is read from the stored installer file, under its ProductVersion, and must match
    // the announced one.
    if (Status same = updater::check_package_version(installer_own_version(installer->kind, path), version,
                                                     "ProductVersion");
        !same) {
        std::error_code ignored;
        // The error_code overload keeps a failed cleanup from throwing, so the version mismatch is
        // what gets reported.
        std::filesystem::remove_all(*folder, ignored);
        return same;
    }
    auto command = updater::windows_installer_command(installer->kind, narrow(path.wstring()),
                                                      narrow(system_folder()), launch_arguments_);
    // The installer's folder stays in place because the installer runs from it.
    return start_process(command, *folder);
}

} // namespace plumwick::windows_shell
