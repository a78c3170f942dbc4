/*
 * Finds the running executable by asking for its module file name with a buffer that doubles until
 * the answer fits, takes its folder from that, and joins the per-user local application data
 * folder with the application identifier.
 */
#include "platform/windows/program_paths.hpp"

#include "core/identity.hpp"
#include "platform/windows/win32_text.hpp"

#include <windows.h>

#include <shlobj.h>

namespace plumwick::windows_shell {

std::filesystem::path program_file() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        // A length equal to the buffer size means the name was cut short, so only a shorter answer
        // is complete: 260 characters in a 260-character buffer lead to a retry with 520.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::filesystem::path program_folder() { return program_file().parent_path(); }

std::filesystem::path local_user_data_folder() {
    PWSTR folder = nullptr;
    std::filesystem::path path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder))) path = folder;
    CoTaskMemFree(folder);
    return path / widen(identity::kIdentifier);
}

} // namespace plumwick::windows_shell
