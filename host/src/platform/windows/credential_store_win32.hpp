#pragma once

#include "secrets/secret_store.hpp"

namespace plumwick::windows_shell {

// The user's Credential Manager: one generic credential per name, under the
// target `<application identifier>/<name>`, kept on this computer.
class CredentialStore final : public SecretStore {
public:
    Result<std::optional<std::string>> get(std::string_view name) override;
    Status set(std::string_view name, std::string_view value) override;
    Status remove(std::string_view name) override;
};

} // namespace plumwick::windows_shell
