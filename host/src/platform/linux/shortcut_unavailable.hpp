#pragma once

#include "shortcut/global_shortcut.hpp"

namespace plumwick::linux_shell {

// A desktop that gives this program no system-wide shortcut (a Wayland
// compositor without the desktop portal's global shortcuts). Registering
// says so in one line on standard error and succeeds, so the program starts
// and the tray's show/hide remains the way to toggle the pet.
class UnavailableGlobalShortcuts final : public GlobalShortcuts {
public:
    Status register_shortcut(const Shortcut& shortcut, std::function<void(ShortcutState)> handler) override;
};

} // namespace plumwick::linux_shell
