#pragma once

#include "secrets/secret_store.hpp"

namespace plumwick::linux_shell {

// The Secret Service of the desktop session (GNOME Keyring, KWallet, …)
// through libsecret. Items live in the default collection, so they survive
// a restart, and are found by the application's schema and the item's name.
// Calls block until the service answers; the service may show its own
// unlock prompt for a locked keyring.
class SecretServiceStore final : public SecretStore {
public:
    Result<std::optional<std::string>> get(std::string_view name) override;
    Status set(std::string_view name, std::string_view value) override;
    Status remove(std::string_view name) override;
};

} // namespace plumwick::linux_shell
