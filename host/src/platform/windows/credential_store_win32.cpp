#include "platform/windows/credential_store_win32.hpp"

#include "core/identity.hpp"
#include "platform/windows/win32_text.hpp"

#include <wincred.h>

namespace plumwick::windows_shell {

namespace {

std::wstring target_of(std::string_view name) {
    return widen(identity::kIdentifier) + L"/" + widen(name);
}

// Errors name the credential, never its value.
Error credential_error(std::string_view what, std::string_view name) {
    return win32_error(std::string(what) + " the credential \"" + std::string(name) + "\"");
}

} // namespace

Result<std::optional<std::string>> CredentialStore::get(std::string_view name) {
    CREDENTIALW* credential = nullptr;
    if (!CredReadW(target_of(name).c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
        if (GetLastError() == ERROR_NOT_FOUND) return std::optional<std::string>();
        return credential_error("cannot read", name);
    }
    std::string value(reinterpret_cast<const char*>(credential->CredentialBlob), credential->CredentialBlobSize);
    SecureZeroMemory(credential->CredentialBlob, credential->CredentialBlobSize);
    CredFree(credential);
    return std::optional<std::string>(std::move(value));
}

Status CredentialStore::set(std::string_view name, std::string_view value) {
    if (value.size() > CRED_MAX_CREDENTIAL_BLOB_SIZE) return Error{"the credential is too long"};
    std::wstring target = target_of(name);
    std::wstring user = widen(identity::kIdentifier);
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = target.data();
    credential.UserName = user.data();
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    credential.CredentialBlobSize = DWORD(value.size());
    credential.CredentialBlob = reinterpret_cast<BYTE*>(const_cast<char*>(value.data()));
    if (!CredWriteW(&credential, 0)) return credential_error("cannot store", name);
    return success();
}

Status CredentialStore::remove(std::string_view name) {
    if (!CredDeleteW(target_of(name).c_str(), CRED_TYPE_GENERIC, 0) && GetLastError() != ERROR_NOT_FOUND)
        return credential_error("cannot remove", name);
    return success();
}

} // namespace plumwick::windows_shell
