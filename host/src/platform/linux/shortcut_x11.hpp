#pragma once

#include "shortcut/global_shortcut.hpp"

#include <memory>
#include <vector>

namespace plumwick::linux_shell {

// System-wide shortcuts as passive key grabs on the X root window, through
// GDK's own X connection. Key events reach the handlers through a GDK event
// filter, so registration and handlers both run on the main thread.
class X11GlobalShortcuts final : public GlobalShortcuts {
public:
    X11GlobalShortcuts();
    ~X11GlobalShortcuts() override;
    X11GlobalShortcuts(const X11GlobalShortcuts&) = delete;
    X11GlobalShortcuts& operator=(const X11GlobalShortcuts&) = delete;

    // Grabs the combination with every state of Caps Lock and Num Lock, so
    // the shortcut works whichever lock is on. Fails when another client
    // already holds any of those grabs.
    Status register_shortcut(const Shortcut& shortcut, std::function<void(ShortcutState)> handler) override;

    struct Grab;

private:
    std::vector<std::unique_ptr<Grab>> grabs_;
    bool filtering_ = false;
};

} // namespace plumwick::linux_shell
