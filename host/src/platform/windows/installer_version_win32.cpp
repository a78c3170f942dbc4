/*
 * Reads the version an installer declares for itself: a setup program's ProductVersion string from
 * its version resource, or an installer package's ProductVersion row from its Property table. Any
 * failed system call gives nothing rather than an error, and the wide text found is narrowed to a
 * std::string.
 */
#include "platform/windows/installer_version_win32.hpp"

#include "platform/windows/win32_text.hpp"

#include <windows.h>

#include <msi.h>
#include <msiquery.h>

#include <cwchar>
#include <vector>

namespace plumwick::windows_shell {

namespace {

std::optional<std::string> setup_program_version(const std::filesystem::path& file) {
    DWORD ignored = 0;
    // A zero size means the file has no version resource or cannot be read; `ignored` is an out
    // parameter the call requires, and its value is not used.
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) return std::nullopt;
    std::vector<unsigned char> info(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, info.data())) return std::nullopt;

    // The strings sit under the resource's first language and code page.
    struct Translation {
        WORD language;
        WORD code_page;
    }* translations = nullptr;
    UINT length = 0;
    // The check on `length` makes sure at least one whole language and code page pair came back
    // before the first pair is read.
    if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length) ||
        length < sizeof(Translation))
        return std::nullopt;
    wchar_t key[64];
    // Each of the two words becomes four hex digits, language first, which is how StringFileInfo
    // names its string tables.
    std::swprintf(key, 64, L"\\StringFileInfo\\%04x%04x\\ProductVersion", translations->language,
                  translations->code_page);
    wchar_t* value = nullptr;
    if (!VerQueryValueW(info.data(), key, reinterpret_cast<void**>(&value), &length) || length == 0) return std::nullopt;
    // The length counts the terminating zero when there is one.
    std::wstring_view text(value, length);
    if (text.back() == L'\0') text.remove_suffix(1);
    return narrow(text);
}

class MsiHandle {
public:
    MsiHandle() = default;
    ~MsiHandle() {
        if (handle_) MsiCloseHandle(handle_);
    }
    MsiHandle(const MsiHandle&) = delete;
    MsiHandle& operator=(const MsiHandle&) = delete;
    MSIHANDLE* out() { return &handle_; }
    MSIHANDLE get() const { return handle_; }

private:
    MSIHANDLE handle_ = 0;
};

std::optional<std::string> installer_package_version(const std::filesystem::path& file) {
    MsiHandle database, view, record;
    // The handles close themselves in reverse order of declaration, so every early return releases
    // whatever was already opened.
    if (MsiOpenDatabaseW(file.c_str(), MSIDBOPEN_READONLY, database.out()) != ERROR_SUCCESS) return std::nullopt;
    if (MsiDatabaseOpenViewW(database.get(), L"SELECT `Value` FROM `Property` WHERE `Property` = 'ProductVersion'",
                             view.out()) != ERROR_SUCCESS ||
        MsiViewExecute(view.get(), 0) != ERROR_SUCCESS || MsiViewFetch(view.get(), record.out()) != ERROR_SUCCESS)
        return std::nullopt;
    wchar_t value[64] = {};
    DWORD length = 64;
    // The buffer holds 64 wide characters. On success `length` counts the characters copied
    // without the terminating zero. A longer value makes the call fail, and the result is then
    // nothing.
    if (MsiRecordGetStringW(record.get(), 1, value, &length) != ERROR_SUCCESS) return std::nullopt;
    return narrow(std::wstring_view(value, length));
}

} // namespace

std::optional<std::string> installer_own_version(updater::WindowsInstallerKind kind, const std::filesystem::path& file) {
    return kind == updater::WindowsInstallerKind::setup_program ? setup_program_version(file)
                                                                : installer_package_version(file);
}

} // namespace plumwick::windows_shell
