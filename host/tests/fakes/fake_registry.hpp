/*
 * Stands in for the current user's registry hive with nested maps. `open` looks a path up in
 * `keys` and returns a Key that refers to that path's value map, so writes through the key land in
 * `keys` and tests can check them with `read`. A path absent from `keys` or listed in
 * `refuse_open` fails to open. A path listed in `refuse_write` opens, but every set and delete on
 * it fails. A key must not outlive the FakeRegistry, or the entry in `keys` it was opened on,
 * because it holds a reference into that map.
 */
#pragma once

#include "platform/windows/autostart_registry.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace plumwick::testing {

// The current user's hive in memory: keys that exist hold values; a key can
// be made to refuse opening or writing.
class FakeRegistry final : public CurrentUserRegistry {
public:
    using Values = std::map<std::string, RegistryValue, std::less<>>;

    std::map<std::string, Values, std::less<>> keys;
    std::set<std::string, std::less<>> refuse_open;
    std::set<std::string, std::less<>> refuse_write;

    // The access level is ignored, and a missing key is never created here. A test must add the
    // path to `keys` first, even with an empty value map, for the open to succeed.
    Result<std::unique_ptr<RegistryKey>> open(std::string_view path, RegistryAccess) override {
        auto key = keys.find(path);
        if (key == keys.end() || refuse_open.contains(path)) return Error{"access denied"};
        // The write refusal is copied at open time, so adding the path to `refuse_write`
        // afterwards does not affect a key already handed out.
        return std::unique_ptr<RegistryKey>(std::make_unique<Key>(key->second, refuse_write.contains(path)));
    }

    // Test-side lookup that ignores both refusal sets; nullopt means either the key or the value
    // is absent.
    std::optional<RegistryValue> read(std::string_view path, std::string_view name) const {
        auto key = keys.find(path);
        if (key == keys.end()) return std::nullopt;
        auto value = key->second.find(name);
        if (value == key->second.end()) return std::nullopt;
        return value->second;
    }

private:
    class Key final : public RegistryKey {
    public:
        Key(Values& values, bool refuse_write) : values_(values), refuse_write_(refuse_write) {}
        Status set_string(std::string_view name, std::string_view value) override {
            return store(name, {RegistryValueType::string, {value.begin(), value.end()}});
        }
        Status set_binary(std::string_view name, std::span<const uint8_t> data) override {
            return store(name, {RegistryValueType::binary, {data.begin(), data.end()}});
        }
        Status delete_value(std::string_view name) override {
            if (refuse_write_) return Error{"access denied"};
            auto value = values_.find(name);
            if (value == values_.end()) return Error{"the value does not exist"};
            values_.erase(value);
            return success();
        }
        // Reads succeed even on a key whose writes are refused.
        Result<RegistryValue> value(std::string_view name) override {
            auto value = values_.find(name);
            if (value == values_.end()) return Error{"the value does not exist"};
            return value->second;
        }

    private:
        // Both setters go through here, so a refused key rejects them alike. insert_or_assign
        // replaces an existing value together with its type.
        Status store(std::string_view name, RegistryValue value) {
            if (refuse_write_) return Error{"access denied"};
            values_.insert_or_assign(std::string(name), std::move(value));
            return success();
        }
        Values& values_;
        bool refuse_write_;
    };
};

} // namespace plumwick::testing
