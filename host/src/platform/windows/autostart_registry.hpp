#pragma once

#include "autostart/autostart.hpp"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plumwick {

enum class RegistryValueType { string, expand_string, multi_string, binary, dword, other };

struct RegistryValue {
    RegistryValueType type;
    std::vector<uint8_t> data;
};

enum class RegistryAccess { read, set_value };

// An open key. Names and strings are UTF-8; the backend converts.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;
    virtual Status set_string(std::string_view name, std::string_view value) = 0;
    virtual Status set_binary(std::string_view name, std::span<const uint8_t> data) = 0;
    // Fails when the value does not exist.
    virtual Status delete_value(std::string_view name) = 0;
    virtual Result<RegistryValue> value(std::string_view name) = 0;
};

// The keys under HKEY_CURRENT_USER. Opening never creates a key.
class CurrentUserRegistry {
public:
    virtual ~CurrentUserRegistry() = default;
    virtual Result<std::unique_ptr<RegistryKey>> open(std::string_view path, RegistryAccess access) = 0;
};

inline constexpr std::string_view kRunKey = R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Run)";
inline constexpr std::string_view kStartupApprovedRunKey =
    R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run)";

// The run-list entry of the current user, with the Explorer's approval mark
// beside it: the entry is on unless the mark vetoes it.
class RegistryAutostart final : public Autostart {
public:
    RegistryAutostart(CurrentUserRegistry& registry, std::string entry_name, std::string program_path,
                      std::vector<std::string> arguments = {});

    Result<bool> is_enabled() override;
    Status enable() override;
    Status disable() override;

    // The Run value's text: the path, one space, the arguments joined by spaces.
    std::string command_line() const;

private:
    CurrentUserRegistry& registry_;
    std::string entry_name_;
    std::string program_path_;
    std::vector<std::string> arguments_;
};

} // namespace plumwick
