/*
 * Tests `TarballInstaller` on a real folder. A fake old installation is created, a package is
 * written the way the updater does (into the file the installer hands out, through `PackageFile`),
 * and the installer is expected to swap the whole tree and schedule the new program through the
 * fake starter. The failure tests check that bad packages, leftovers of interrupted updates, a
 * concurrent second copy, a program outside a `bin` tree and an installation this user cannot
 * change all leave the old installation untouched. They also check that nothing is left beside it.
 */
#include "fakes/fake_program_starter.hpp"
#include "platform/linux/updater/tarball_builder.hpp"
#include "platform/linux/updater_install_linux.hpp"
#include "updater/package_file.hpp"
#include "updater/semver.hpp"
#include "updater/temp_folder.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

using namespace plumwick;
using namespace plumwick::testing;
namespace fs = std::filesystem;

namespace {

// The old and new programs differ only in the version they echo, so reading the file tells which
// one is installed.
const std::string kOldProgram = "#!/bin/sh\necho 0.8.6\n";
const std::string kNewProgram = "#!/bin/sh\necho 0.8.7\n";

// A valid package: an executable program, a desktop file, and a version file naming 0.8.7, which
// matches the version `install` offers.
std::vector<uint8_t> new_version() {
    return tarball({{TarMember::file, "bin/plumwick-pet", kNewProgram, 0755},
                    {TarMember::file, "share/applications/com.corvale.plumwick-pet.desktop", "[Desktop Entry]\n"},
                    {TarMember::file, "share/plumwick-pet/version", "0.8.7\n"}});
}

} // namespace

class TarballInstall : public ::testing::Test {
protected:
    // Sets up the old installation with a runnable program and a file that only the old version
    // has. That file must disappear after a successful update.
    TarballInstall() {
        write_file(installation() / "bin/plumwick-pet", kOldProgram);
        fs::permissions(installation() / "bin/plumwick-pet", fs::perms(0755));
        write_file(installation() / "share/old-only.txt", "old");
    }

    fs::path installation() const { return folder_ / "plumwick-pet"; }
    // Everything in the folder holding the installation: nothing may be left beside it.
    std::vector<std::string> beside() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_.path())) names.push_back(entry.path().filename());
        return names;
    }

    // Installs `package` as the updater does: downloaded into the file the
    // installer asks for, which is removed afterwards; 0.8.7 is offered.
    Status install(const std::vector<uint8_t>& package, const fs::path& executable = {}) {
        // By default the program inside the fixture's installation. A test can pass another path
        // to exercise the checks on where the program sits.
        linux_shell::TarballInstaller installer(executable.empty() ? installation() / "bin/plumwick-pet" : executable,
                                                starter_);
        auto path = installer.new_package_file();
        if (!path) return path.error();
        // The download file must lie in the folder that holds the installation, not somewhere
        // else.
        EXPECT_EQ(path->parent_path(), installation().parent_path()) << "downloaded beside the installation";
        updater::PackageFile file(*path);
        // The package is written and finished before `install` reads it. Any error from these
        // steps ends the install early with that status.
        if (Status written = file.write(package); !written) return written;
        if (Status finished = file.finish(); !finished) return finished;
        return installer.install(file.path(), updater::SemVer::parse("0.8.7").value());
    }

    TempFolder folder_;
    FakeProgramStarter starter_;
};

TEST_F(TarballInstall, ReplacesTheInstallationAndStartsTheNewProgramAfterExit) {
    Status installed = install(new_version());
    ASSERT_TRUE(installed) << installed.error().message;
    EXPECT_EQ(read_file(installation() / "bin/plumwick-pet"), kNewProgram);
    EXPECT_TRUE(fs::exists(installation() / "share/applications/com.corvale.plumwick-pet.desktop"));
    EXPECT_FALSE(fs::exists(installation() / "share/old-only.txt"));
    // The new installation folder ends up with permissions 0755.
    EXPECT_EQ(fs::status(installation()).permissions(), fs::perms(0755));
    // After success, only the installation itself remains in the surrounding folder.
    EXPECT_EQ(beside(), std::vector<std::string>{"plumwick-pet"});
    // The new program is scheduled to start after exit, and the start is not cancelled.
    EXPECT_EQ(starter_.program, installation() / "bin/plumwick-pet");
    EXPECT_FALSE(starter_.cancelled);
}

TEST_F(TarballInstall, ABadPackageChangesNothing) {
    // The first four packages are, in order: one with a member escaping the folder, one without
    // the program, one whose program is not executable (0644), and empty bytes.
    const std::vector<uint8_t> packages[] = {
        tarball({{TarMember::file, "bin/plumwick-pet", kNewProgram, 0755}, {TarMember::file, "../escaped", "x"}}),
        tarball({{TarMember::file, "share/readme", "no program"}}),
        tarball({{TarMember::file, "bin/plumwick-pet", kNewProgram, 0644}}),
        {},
        // A correctly signed older release offered as 0.8.7, and a package that names no version.
        tarball({{TarMember::file, "bin/plumwick-pet", kNewProgram, 0755},
                 {TarMember::file, "share/plumwick-pet/version", "0.8.5\n"}}),
        tarball({{TarMember::file, "bin/plumwick-pet", kNewProgram, 0755}}),
    };
    for (const auto& package : packages) {
        EXPECT_FALSE(install(package));
        EXPECT_EQ(read_file(installation() / "bin/plumwick-pet"), kOldProgram);
        EXPECT_TRUE(fs::exists(installation() / "share/old-only.txt"));
        EXPECT_EQ(beside(), std::vector<std::string>{"plumwick-pet"});
        // No start of a program was scheduled for any refused package.
        EXPECT_FALSE(starter_.program);
    }
}

// What a program killed in the middle of earlier updates leaves: its
// downloads, a half-unpacked new version, a half-removed old one.
TEST_F(TarballInstall, RemovesWhatUpdatesCutShortLeftBesideTheInstallation) {
    // Leftovers named after the installation with `.download-` and `.update-` prefixes must be
    // removed by the next update, while the unrelated `other-program` folder stays.
    write_file(folder_ / ".plumwick-pet.download-a1b2c3", "part of a package");
    write_file(folder_ / ".plumwick-pet.update-d4e5f6/bin/plumwick-pet", kNewProgram);
    write_file(folder_ / ".plumwick-pet.update-g7h8i9/share/old-only.txt", "old");
    write_file(folder_ / "other-program/bin/other", "kept");

    Status installed = install(new_version());
    ASSERT_TRUE(installed) << installed.error().message;
    auto names = beside();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"other-program", "plumwick-pet"}));
    EXPECT_EQ(read_file(installation() / "bin/plumwick-pet"), kNewProgram);
}

// Two copies of the program updating the same installation at once: the
// second neither starts nor removes the first one's download.
TEST_F(TarballInstall, ASecondCopyDoesNotUpdateWhileTheFirstDoes) {
    // While `first` holds a download for this installation, `second` must be refused, and the
    // refusal must not delete `first`'s file.
    linux_shell::TarballInstaller first(installation() / "bin/plumwick-pet", starter_);
    auto download = first.new_package_file();
    ASSERT_TRUE(download) << download.error().message;

    linux_shell::TarballInstaller second(installation() / "bin/plumwick-pet", starter_);
    auto refused = second.new_package_file();
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message.find("another copy of the program is updating it"), std::string::npos)
        << refused.error().message;
    EXPECT_TRUE(fs::exists(*download));
}

TEST_F(TarballInstall, RefusesAProgramOutsideAnInstallationTree) {
    // The program lies directly in `loose`, not in a `bin` folder of an installation tree.
    write_file(folder_ / "loose/plumwick-pet", kOldProgram);
    Status installed = install(new_version(), folder_ / "loose/plumwick-pet");
    ASSERT_FALSE(installed);
    EXPECT_NE(installed.error().message.find("not in a `bin` folder"), std::string::npos) << installed.error().message;
}

// A system-wide installation, as a package manager makes it: owned by
// another user, not writable by this one. Runs in a child process that
// becomes an unprivileged user when the tests run as root.
TEST_F(TarballInstall, RefusesAnInstallationThisUserMayNotChange) {
    // Removes write permission from the installation (0555). The child drops to user 65534 when
    // running as root, because root would be allowed to change the folder anyway. It exits with 2
    // if dropping the user fails, 1 on an unexpected answer, and 0 when the answer says "may not
    // change". `_exit` keeps the child from running the test framework's exit handlers.
    fs::permissions(folder_.path(), fs::perms(0755));
    fs::permissions(installation(), fs::perms(0555));
    pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
        auto found = linux_shell::replaceable_installation(installation() / "bin/plumwick-pet");
        bool clear = !found && found.error().message.find("may not change") != std::string::npos;
        _exit(clear ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Write permission is restored before any ASSERT can return, so the temporary folder can still
    // be removed.
    fs::permissions(installation(), fs::perms(0755));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read_file(installation() / "bin/plumwick-pet"), kOldProgram);
}
