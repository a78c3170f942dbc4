#include "platform/windows/updater_install_windows.hpp"
#include "updater/semver.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace plumwick;
using namespace plumwick::windows_shell;

namespace {

// What host/windows/test-package.wxs writes when msiexec installs it.
std::wstring installed_auto_launch_value() {
    wchar_t value[64] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Plumwick Pet package test", L"AutoLaunchApp", RRF_RT_REG_SZ,
                     nullptr, value, &size) != ERROR_SUCCESS)
        return {};
    return value;
}

// Temporary folders under a name with a space and Chinese, which the
// command line must carry to msiexec intact.
class TemporaryFolderNamed {
public:
    explicit TemporaryFolderNamed(const std::wstring& name) {
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, temp);
        folder_ = std::filesystem::path(temp) / name;
        std::filesystem::create_directories(folder_);
        SetEnvironmentVariableW(L"TMP", folder_.c_str());
    }
    ~TemporaryFolderNamed() { SetEnvironmentVariableW(L"TMP", nullptr); }

private:
    std::filesystem::path folder_;
};

} // namespace

// The installer's own version must be the one offered. run-wine-tests.sh names the build's setup program (0.8.6)
// and a package made by wixl (0.8.7); this test program has no version resource.
struct VersionCase {
    const char* name;
    const char* environment; // the installer's path, or null: this test program
    const char* offered;
    const char* error;
};

class InstallerOwnVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(InstallerOwnVersion, MustBeTheVersionOffered) {
    std::filesystem::path installer;
    if (GetParam().environment) {
        const char* path = std::getenv(GetParam().environment);
        if (!path) GTEST_SKIP() << GetParam().environment << " is not set: run these tests with run-wine-tests.sh";
        installer = path;
    } else {
        wchar_t own[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, own, MAX_PATH);
        installer = own;
    }
    WindowsInstallerStarter starter({});
    auto refused = starter.install(installer, *updater::SemVer::parse(GetParam().offered));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Installers, InstallerOwnVersion,
    ::testing::Values(
        VersionCase{"OlderSetupProgram", "PLUMWICK_TEST_SETUP_PROGRAM", "0.8.7",
                    "the update holds version 0.8.6, not the version offered"},
        VersionCase{"OtherPackage", "PLUMWICK_TEST_MSI", "0.8.8",
                    "the update holds version 0.8.7, not the version offered"},
        VersionCase{"NoVersionResource", nullptr, "0.8.7", "the update names no version (ProductVersion)"}),
    [](const auto& info) { return std::string(info.param.name); });

// run-wine-tests.sh builds the package with wixl and names it here.
TEST(WindowsInstallerStarter, HandsAnInstallerPackageToMsiexecWithTheUpdatersArguments) {
    const char* package_path = std::getenv("PLUMWICK_TEST_MSI");
    ASSERT_NE(package_path, nullptr) << "PLUMWICK_TEST_MSI is not set: run these tests with run-wine-tests.sh";
    ASSERT_TRUE(std::filesystem::exists(package_path)) << package_path;
    ASSERT_EQ(installed_auto_launch_value(), L"");

    TemporaryFolderNamed temp(L"\u66f4\u65b0 temp");
    WindowsInstallerStarter starter({});
    auto started = starter.install(package_path, *updater::SemVer::parse("0.8.7"));
    ASSERT_TRUE(started) << started.error().message;

    // msiexec runs on after the starter returns.
    for (int tries = 0; installed_auto_launch_value().empty() && tries < 600; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(installed_auto_launch_value(), L"True");
}
