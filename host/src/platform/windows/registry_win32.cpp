/*
 * Gives current-user registry access through the Win32 registry functions. open turns a path into
 * an HKEY, opened either for reading or for setting values, and wraps it in a key object that
 * closes the key when destroyed. Each write, delete or read on that object reports a failure as an
 * error naming the action, the value and the key's full path, along with the system error code.
 */
#include "platform/windows/registry_win32.hpp"

#include "platform/windows/win32_text.hpp"

#include <windows.h>

namespace plumwick::windows_shell {

namespace {

// Maps the registry's type codes to the program's value kinds; any code not listed, such as
// REG_QWORD, becomes other.
RegistryValueType type_of(DWORD type) {
    switch (type) {
    case REG_SZ: return RegistryValueType::string;
    case REG_EXPAND_SZ: return RegistryValueType::expand_string;
    case REG_MULTI_SZ: return RegistryValueType::multi_string;
    case REG_BINARY: return RegistryValueType::binary;
    case REG_DWORD: return RegistryValueType::dword;
    default: return RegistryValueType::other;
    }
}

class Win32RegistryKey final : public RegistryKey {
public:
    // The key object owns the handle from here on, and the destructor closes it; path is kept only
    // for error messages.
    Win32RegistryKey(HKEY key, std::string path) : key_(key), path_(std::move(path)) {}
    ~Win32RegistryKey() override { RegCloseKey(key_); }

    Status set_string(std::string_view name, std::string_view value) override {
        std::wstring text = widen(value);
        // The byte count includes the terminating null, because REG_SZ data is stored with it: a
        // 5-character value gives (5 + 1) * 2 = 12 bytes.
        auto bytes = DWORD((text.size() + 1) * sizeof(wchar_t));
        return check(RegSetValueExW(key_, widen(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                    bytes),
                     "cannot write", name);
    }

    Status set_binary(std::string_view name, std::span<const uint8_t> data) override {
        return check(RegSetValueExW(key_, widen(name).c_str(), 0, REG_BINARY, data.data(), DWORD(data.size())),
                     "cannot write", name);
    }

    Status delete_value(std::string_view name) override {
        return check(RegDeleteValueW(key_, widen(name).c_str()), "cannot delete", name);
    }

    Result<RegistryValue> value(std::string_view name) override {
        std::wstring wide_name = widen(name);
        DWORD type = 0, size = 0;
        // This first call passes no buffer, so it only learns the value's type and its size in
        // bytes.
        LSTATUS status = RegQueryValueExW(key_, wide_name.c_str(), nullptr, &type, nullptr, &size);
        RegistryValue value{type_of(type), std::vector<uint8_t>(size)};
        // The value may grow between the two questions; ask again with the new size.
        while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
            value.data.resize(size);
            // On ERROR_MORE_DATA the call has written the needed size into size, so the next pass
            // resizes to it; any other failure ends the loop.
            status = RegQueryValueExW(key_, wide_name.c_str(), nullptr, &type, value.data.data(), &size);
            if (status == ERROR_SUCCESS) {
                // Trims the buffer to the bytes actually written, which can be fewer than were
                // reserved.
                value.data.resize(size);
                value.type = type_of(type);
                return value;
            }
        }
        // A value that does not exist also ends here, with the failing status of the first call.
        return describe(status, "cannot read", name);
    }

private:
    Error describe(LSTATUS status, std::string_view what, std::string_view name) const {
        return win32_error(std::string(what) + " the registry value \"" + std::string(name) + "\" in " + path_,
                           DWORD(status));
    }
    Status check(LSTATUS status, std::string_view what, std::string_view name) const {
        if (status == ERROR_SUCCESS) return success();
        return describe(status, what, name);
    }

    HKEY key_;
    std::string path_;
};

} // namespace

// The key must already exist, because RegOpenKeyExW does not create it.
Result<std::unique_ptr<RegistryKey>> Win32CurrentUserRegistry::open(std::string_view path, RegistryAccess access) {
    HKEY key = nullptr;
    // Any access other than read gets only KEY_SET_VALUE, which covers set_string, set_binary and
    // delete_value but not value.
    REGSAM rights = access == RegistryAccess::read ? KEY_READ : KEY_SET_VALUE;
    LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, widen(path).c_str(), 0, rights, &key);
    if (status != ERROR_SUCCESS)
        return win32_error("cannot open the registry key HKEY_CURRENT_USER\\" + std::string(path), DWORD(status));
    return std::unique_ptr<RegistryKey>(std::make_unique<Win32RegistryKey>(key, "HKEY_CURRENT_USER\\" + std::string(path)));
}

} // namespace plumwick::windows_shell
