/*
 * Keeps secrets in a name-to-value map. When `reachable` is false, every call fails with the same
 * error before the map is touched, so tests can check how callers cope with no service. A missing
 * name is still a success: `get` returns nullopt and `remove` does nothing.
 */
#pragma once

#include "secrets/secret_store.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace plumwick::testing {

// Secrets in memory; `reachable = false` acts as a missing desktop service.
class FakeSecretStore final : public SecretStore {
public:
    std::map<std::string, std::string, std::less<>> items;
    bool reachable = true;

    Result<std::optional<std::string>> get(std::string_view name) override {
        if (!reachable) return Error{"secret store unavailable: no service"};
        auto it = items.find(name);
        return it == items.end() ? std::optional<std::string>{} : std::optional<std::string>{it->second};
    }
    Status set(std::string_view name, std::string_view value) override {
        if (!reachable) return Error{"secret store unavailable: no service"};
        items[std::string(name)] = value;
        return success();
    }
    Status remove(std::string_view name) override {
        if (!reachable) return Error{"secret store unavailable: no service"};
        items.erase(std::string(name));
        return success();
    }
};

} // namespace plumwick::testing
