/*
 * Exercises RegistryAutostart against the real current-user registry through
 * Win32CurrentUserRegistry, then reads the raw Run and StartupApproved values back itself to check
 * what was written. The parameterized fixture runs each case with and without the StartupApproved
 * key, since the approval mark is only written where that key exists. A separate test writes an
 * approval mark with a non-zero tail, and then a Run value of the wrong type, and checks that
 * is_enabled reports both as off. Every test deletes the Run value it leaves behind.
 */
#include "platform/windows/autostart_registry.hpp"
#include "platform/windows/registry_win32.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace plumwick;
using namespace plumwick::windows_shell;

namespace {

constexpr wchar_t kRun[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kApproved[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
// Must equal the name given to RegistryAutostart, because read_raw and write_raw look the value up
// by this name.
constexpr wchar_t kName[] = L"Plumwick Pet";
const std::string kProgram = "C:\\Program Files\\Plumwick Pet\\plumwick-pet.exe";

struct RawValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    bool exists = false;
};

// The first RegGetValueW call passes no buffer and only learns the size; the second fills the
// buffer. exists stays false if either call fails, so a missing value reads as an empty REG_NONE.
RawValue read_raw(const wchar_t* key_path) {
    RawValue value;
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, key_path, kName, RRF_RT_ANY | RRF_NOEXPAND, &value.type, nullptr, &size) !=
        ERROR_SUCCESS)
        return value;
    value.data.resize(size);
    value.exists = RegGetValueW(HKEY_CURRENT_USER, key_path, kName, RRF_RT_ANY | RRF_NOEXPAND, &value.type,
                                value.data.data(), &size) == ERROR_SUCCESS;
    return value;
}

// ASSERT_EQ returns from this void helper when the key cannot be opened; the result of
// RegSetValueExW is not checked.
void write_raw(const wchar_t* key_path, DWORD type, std::vector<BYTE> data) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key_path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, kName, 0, type, data.data(), DWORD(data.size()));
    RegCloseKey(key);
}

enum class ApprovedKey { present, absent };

// A fresh Wine prefix has no StartupApproved key; Windows has one. Both are tested.
class RegistryAutostartOnHkcu : public testing::TestWithParam<ApprovedKey> {
protected:
    // Starts each case with no Run value and no StartupApproved tree, then recreates an empty
    // StartupApproved key only for the present case.
    void SetUp() override {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kRun, kName);
        RegDeleteTreeW(HKEY_CURRENT_USER, kApproved);
        if (GetParam() == ApprovedKey::present) {
            HKEY key = nullptr;
            RegCreateKeyExW(HKEY_CURRENT_USER, kApproved, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
            RegCloseKey(key);
        }
    }
    void TearDown() override { RegDeleteKeyValueW(HKEY_CURRENT_USER, kRun, kName); }

    Win32CurrentUserRegistry registry;
    RegistryAutostart autostart{registry, "Plumwick Pet", kProgram};
};

} // namespace

TEST_P(RegistryAutostartOnHkcu, EnableWritesTheRunValueAndTheApprovalMark) {
    // value_or(true) makes an error from is_enabled fail the check, just as a wrongly reported
    // entry would.
    EXPECT_FALSE(autostart.is_enabled().value_or(true));
    ASSERT_TRUE(autostart.enable());

    RawValue run = read_raw(kRun);
    ASSERT_TRUE(run.exists);
    EXPECT_EQ(run.type, DWORD(REG_SZ));
    // Builds the text up to the first null, relying on RegGetValueW to end REG_SZ data with one.
    std::wstring text(reinterpret_cast<const wchar_t*>(run.data.data()));
    // The stored command is the unquoted program path followed by one trailing space.
    EXPECT_EQ(text, L"C:\\Program Files\\Plumwick Pet\\plumwick-pet.exe ");

    RawValue approved = read_raw(kApproved);
    if (GetParam() == ApprovedKey::present) {
        ASSERT_TRUE(approved.exists);
        EXPECT_EQ(approved.type, DWORD(REG_BINARY));
        // The mark is twelve bytes: a first byte of 2 and eleven zero bytes.
        EXPECT_EQ(approved.data, (std::vector<BYTE>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    } else {
        EXPECT_FALSE(approved.exists);
    }
    EXPECT_TRUE(autostart.is_enabled().value_or(false));
}

TEST_P(RegistryAutostartOnHkcu, DisableRemovesTheRunValueAndFailsWhenItIsMissing) {
    ASSERT_TRUE(autostart.enable());
    ASSERT_TRUE(autostart.disable());
    EXPECT_FALSE(read_raw(kRun).exists);
    EXPECT_FALSE(autostart.is_enabled().value_or(true));

    // A second disable finds no Run value, so it fails, and its message names the entry.
    Status again = autostart.disable();
    ASSERT_FALSE(again);
    EXPECT_NE(again.error().message.find("Plumwick Pet"), std::string::npos) << again.error().message;
}

INSTANTIATE_TEST_SUITE_P(StartupApproved, RegistryAutostartOnHkcu,
                         testing::Values(ApprovedKey::present, ApprovedKey::absent));

// Writes the mark with a first byte of 3 and a non-zero tail; is_enabled then reports off, and
// only a fresh enable turns it on again.
TEST(RegistryAutostartVeto, ANonZeroTailInTheApprovalMarkTurnsItOffUntilEnabledAgain) {
    Win32CurrentUserRegistry registry;
    RegistryAutostart autostart(registry, "Plumwick Pet", kProgram);
    ASSERT_TRUE(autostart.enable());
    write_raw(kApproved, REG_BINARY, {3, 0, 0, 0, 0x5A, 0x11, 0x2B, 0x90, 0x10, 0xC2, 0xDA, 0x01});
    EXPECT_FALSE(autostart.is_enabled().value_or(true));
    ASSERT_TRUE(autostart.enable());
    EXPECT_TRUE(autostart.is_enabled().value_or(false));

    // A value of another type in the Run key is no entry.
    write_raw(kRun, REG_DWORD, {1, 0, 0, 0});
    EXPECT_FALSE(autostart.is_enabled().value_or(true));
    // This test uses no fixture, so it removes the Run value and the StartupApproved tree itself.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kRun, kName);
    RegDeleteTreeW(HKEY_CURRENT_USER, kApproved);
}
