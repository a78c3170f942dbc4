#pragma once

#include "core/result.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace plumwick {

// The desktop's per-user store for credentials, holding one text per name.
// Implementations never put a stored value into an error message.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // nullopt when nothing is stored under `name`.
    virtual Result<std::optional<std::string>> get(std::string_view name) = 0;
    virtual Status set(std::string_view name, std::string_view value) = 0;
    // Removing a name that holds nothing succeeds.
    virtual Status remove(std::string_view name) = 0;
};

} // namespace plumwick
