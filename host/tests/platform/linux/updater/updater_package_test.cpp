/*
 * Checks a real release package, named through environment variables, by installing it with
 * `TarballInstaller` over a placeholder installation. The program must come out as an ELF binary
 * and the desktop file must exist.
 */
#include "fakes/fake_program_starter.hpp"
#include "platform/linux/updater_install_linux.hpp"
#include "updater/semver.hpp"
#include "updater/temp_folder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace plumwick;
using namespace plumwick::testing;
namespace fs = std::filesystem;

// Run by check_package.sh with the package that cpack made from this build.
TEST(CpackPackage, IsAnUpdateTheInstallerAccepts) {
    const char* package = std::getenv("PLUMWICK_PACKAGE");
    const char* version = std::getenv("PLUMWICK_PACKAGE_VERSION");
    // Without both variables the test is skipped rather than failed.
    if (!package || !version) GTEST_SKIP() << "PLUMWICK_PACKAGE and PLUMWICK_PACKAGE_VERSION name no package";

    TempFolder folder;
    // A placeholder program, so the installer finds a `bin` folder inside an installation tree.
    write_file(folder / "plumwick-pet/bin/plumwick-pet", "old");
    FakeProgramStarter starter;
    linux_shell::TarballInstaller installer(folder / "plumwick-pet/bin/plumwick-pet", starter);
    // Installs straight from the given file path, with the version from the environment, which
    // must parse as a version.
    Status installed = installer.install(package, updater::SemVer::parse(version).value());
    ASSERT_TRUE(installed) << installed.error().message;
    // The first four bytes must be the ELF magic. The literal is split so that `\x7F` does not
    // absorb the `E` into the hex escape.
    EXPECT_EQ(read_file(folder / "plumwick-pet/bin/plumwick-pet").substr(0, 4), "\x7F" "ELF");
    EXPECT_TRUE(fs::exists(folder / "plumwick-pet/share/applications/com.corvale.plumwick-pet.desktop"));
}
