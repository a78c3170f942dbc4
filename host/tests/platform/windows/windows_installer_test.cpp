/*
 * Tests take_windows_installer, which turns a downloaded file into a WindowsInstaller whose kind
 * is setup program or installer package. Also tests windows_installer_command, which builds the
 * ProcessCommand that starts the installer. kSetupProgram and kInstallerPackage are byte strings
 * whose leading bytes the function must recognise. zip builds archives in memory with libarchive,
 * to show the installer being picked out of an archive by its file name. Anything that is neither
 * must fail with the same message, including an archive that can't be read and one whose only
 * entry is named just ".exe".
 */
#include "platform/windows/windows_installer.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace plumwick::updater;
using ::testing::ElementsAre;

namespace {

// Built with the pointer-and-length constructor because the bytes contain a zero, where a plain
// literal would end.
const std::string kSetupProgram = std::string("MZ\x90\0\x03", 5) + "setup";
const std::string kInstallerPackage = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1package";

std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A zip archive holding the named files.
std::vector<uint8_t> zip(const std::vector<std::pair<std::string, std::string>>& files) {
    // The archive is written into a fixed buffer of 1 << 16 = 65536 bytes and trimmed afterwards.
    // The test archives are far smaller than that.
    std::vector<uint8_t> out(1 << 16);
    size_t used = 0;
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_open_memory(writer, out.data(), out.size(), &used);
    for (const auto& [name, content] : files) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(content.size()));
        // The header carries the size set above, and it must match the number of bytes written
        // next.
        archive_write_header(writer, entry);
        archive_write_data(writer, content.data(), content.size());
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    // libarchive sets used to the number of bytes written into out, so the resize drops the unused
    // tail.
    out.resize(used);
    return out;
}

} // namespace

TEST(WindowsInstaller, TakesASetupProgramOrAnInstallerPackageAsItIs) {
    auto setup = take_windows_installer(bytes(kSetupProgram));
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->kind, WindowsInstallerKind::setup_program);
    // A bare download brings no file name, so the function supplies one. Only its extension is
    // checked.
    EXPECT_TRUE(setup->file_name.ends_with(".exe"));
    EXPECT_EQ(setup->bytes, bytes(kSetupProgram));

    auto package = take_windows_installer(bytes(kInstallerPackage));
    ASSERT_TRUE(package);
    EXPECT_EQ(package->kind, WindowsInstallerKind::installer_package);
    EXPECT_TRUE(package->file_name.ends_with(".msi"));
}

TEST(WindowsInstaller, TakesTheInstallerOutOfAZipByItsOwnName) {
    auto setup = take_windows_installer(
        zip({{"README.txt", "read me"}, {"release/Plumwick Pet_0.8.7_x64-setup.EXE", kSetupProgram}}));
    ASSERT_TRUE(setup) << setup.error().message;
    EXPECT_EQ(setup->kind, WindowsInstallerKind::setup_program);
    EXPECT_EQ(setup->file_name, "Plumwick Pet_0.8.7_x64-setup.EXE");
    EXPECT_EQ(setup->bytes, bytes(kSetupProgram));

    // A path climbing with "../" comes back as its last component only, "plumwick.msi".
    auto package = take_windows_installer(zip({{"../../plumwick.msi", kInstallerPackage}}));
    ASSERT_TRUE(package) << package.error().message;
    EXPECT_EQ(package->kind, WindowsInstallerKind::installer_package);
    EXPECT_EQ(package->file_name, "plumwick.msi");
}

TEST(WindowsInstaller, RefusesEverythingElse) {
    for (const auto& download :
         {bytes(""), bytes("#!/bin/sh\n"), bytes("PK\x03\x04 broken"), zip({{"notes.txt", "no installer"}}),
          zip({{".exe", kSetupProgram}})}) {
        auto installer = take_windows_installer(download);
        ASSERT_FALSE(installer);
        EXPECT_EQ(installer.error().message, "invalid updater binary format");
    }
}

TEST(WindowsInstallerCommand, StartsASetupProgramPassivelyWithTheLaunchArguments) {
    const std::vector<std::string> launch{"--minimized", "two words"};
    ProcessCommand command = windows_installer_command(WindowsInstallerKind::setup_program,
                                                       "C:\\Temp\\u\\setup.exe", "C:\\Windows\\System32", launch);
    EXPECT_EQ(command.program, "C:\\Temp\\u\\setup.exe");
    // Each launch argument follows "/ARGS" as its own element, with "two words" kept whole. With
    // no launch arguments, "/ARGS" still ends the list.
    EXPECT_THAT(command.arguments, ElementsAre("/P", "/R", "/UPDATE", "/ARGS", "--minimized", "two words"));

    command = windows_installer_command(WindowsInstallerKind::setup_program, "C:\\Temp\\u\\setup.exe",
                                        "C:\\Windows\\System32", {});
    EXPECT_THAT(command.arguments, ElementsAre("/P", "/R", "/UPDATE", "/ARGS"));
}

TEST(WindowsInstallerCommand, StartsAnInstallerPackageThroughMsiexecFromTheSystemFolder) {
    ProcessCommand command = windows_installer_command(WindowsInstallerKind::installer_package,
                                                       "C:\\Temp\\u\\plumwick.msi", "C:\\Windows\\System32", {});
    // msiexec.exe is joined to the given system folder with a backslash, giving a full path rather
    // than a bare program name.
    EXPECT_EQ(command.program, "C:\\Windows\\System32\\msiexec.exe");
    EXPECT_THAT(command.arguments,
                ElementsAre("/i", "C:\\Temp\\u\\plumwick.msi", "/passive", "/promptrestart", "AUTOLAUNCHAPP=True"));
}
