#pragma once

#include "platform/windows/autostart_registry.hpp"

namespace plumwick::windows_shell {

// HKEY_CURRENT_USER through the registry functions.
class Win32CurrentUserRegistry final : public CurrentUserRegistry {
public:
    Result<std::unique_ptr<RegistryKey>> open(std::string_view path, RegistryAccess access) override;
};

} // namespace plumwick::windows_shell
