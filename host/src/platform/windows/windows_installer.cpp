/*
 * Takes the installer out of a downloaded update and builds the command that runs it. A download
 * whose leading bytes mark a setup program or an installer package is taken whole. A zip download
 * is read with libarchive, and the first regular file ending in .exe or .msi is used. The kind
 * that is found decides whether the program runs directly or through msiexec.
 */
#include "platform/windows/windows_installer.hpp"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string_view>

namespace plumwick::updater {

namespace {

constexpr std::string_view kInvalidFormat = "invalid updater binary format";

// This is false for data shorter than the magic, so a short or empty download never matches.
bool starts_with_bytes(std::span<const uint8_t> data, std::initializer_list<uint8_t> magic) {
    return data.size() >= magic.size() && std::equal(magic.begin(), magic.end(), data.begin());
}

std::optional<WindowsInstallerKind> kind_by_content(std::span<const uint8_t> data) {
    if (starts_with_bytes(data, {'M', 'Z'})) return WindowsInstallerKind::setup_program;
    // Windows Installer packages are compound files.
    if (starts_with_bytes(data, {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}))
        return WindowsInstallerKind::installer_package;
    return std::nullopt;
}

// The extension check ignores case, so "Setup.EXE" counts as a setup program.
std::optional<WindowsInstallerKind> kind_by_name(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.ends_with(".exe")) return WindowsInstallerKind::setup_program;
    if (lower.ends_with(".msi")) return WindowsInstallerKind::installer_package;
    return std::nullopt;
}

std::string default_name(WindowsInstallerKind kind) {
    return kind == WindowsInstallerKind::setup_program ? "plumwick-pet-setup.exe" : "plumwick-pet-setup.msi";
}

using ArchiveReader = std::unique_ptr<archive, decltype(&archive_read_free)>;

Result<WindowsInstaller> installer_from_zip(std::span<const uint8_t> zip) {
    ArchiveReader reader(archive_read_new(), &archive_read_free);
    archive_read_support_format_zip(reader.get());
    // An archive that libarchive cannot open gets the same format error as data that is not
    // recognised.
    if (archive_read_open_memory(reader.get(), zip.data(), zip.size()) != ARCHIVE_OK)
        return Error{std::string(kInvalidFormat)};
    archive_entry* entry = nullptr;
    while (archive_read_next_header(reader.get(), &entry) == ARCHIVE_OK) {
        if (archive_entry_filetype(entry) != AE_IFREG) continue;
        const char* raw_name = archive_entry_pathname(entry);
        std::string_view name = raw_name ? raw_name : "";
        // Only the file's own name is kept; its folders inside the archive do not matter.
        name = name.substr(std::min(name.size(), name.find_last_of("/\\") + 1));
        auto kind = kind_by_name(name);
        // A bare ".exe" or ".msi" with nothing before the extension is skipped.
        if (!kind || name.size() <= 4) continue;
        std::vector<uint8_t> bytes;
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        int status;
        while ((status = archive_read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK) {
            const auto* begin = static_cast<const uint8_t*>(block);
            // A block can start past the bytes read so far, for example at a gap in sparse data.
            // Resizing fills that gap with zeros before the block is appended.
            if (static_cast<size_t>(offset) > bytes.size()) bytes.resize(static_cast<size_t>(offset));
            bytes.insert(bytes.end(), begin, begin + size);
        }
        // Only a clean end of data counts. A read error fails the whole update instead of moving
        // on to the next entry.
        if (status != ARCHIVE_EOF)
            return Error{"the update archive is damaged: " + std::string(archive_error_string(reader.get()))};
        // The first matching entry ends the search, so any later installers in the archive are
        // never read.
        return WindowsInstaller{*kind, std::string(name), std::move(bytes)};
    }
    return Error{std::string(kInvalidFormat)};
}

} // namespace

Result<WindowsInstaller> take_windows_installer(std::span<const uint8_t> download) {
    if (auto kind = kind_by_content(download))
        return WindowsInstaller{*kind, default_name(*kind), {download.begin(), download.end()}};
    // The content checks run first, so a download is only read as a zip when it is neither kind of
    // installer.
    if (starts_with_bytes(download, {'P', 'K', 0x03, 0x04})) return installer_from_zip(download);
    return Error{std::string(kInvalidFormat)};
}

ProcessCommand windows_installer_command(WindowsInstallerKind kind, const std::string& installer_path,
                                         const std::string& system_folder,
                                         std::span<const std::string> launch_arguments) {
    if (kind == WindowsInstallerKind::setup_program) {
        ProcessCommand command{installer_path, {"/P", "/R", "/UPDATE", "/ARGS"}};
        command.arguments.insert(command.arguments.end(), launch_arguments.begin(), launch_arguments.end());
        return command;
    }
    // An installer package runs through msiexec.exe from the given system folder, and
    // launch_arguments are not passed on.
    return {system_folder + "\\msiexec.exe",
            {"/i", installer_path, "/passive", "/promptrestart", "AUTOLAUNCHAPP=True"}};
}

} // namespace plumwick::updater
