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
