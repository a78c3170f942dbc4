#pragma once

#include "shortcut/global_shortcut.hpp"
#include "shortcut/shortcut_portal.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plumwick {

// "CTRL+SHIFT+p": a shortcut in the notation the desktop portal takes.
std::string portal_trigger(const Shortcut& shortcut);

// System-wide shortcuts through the desktop portal, the one way a Wayland
// client gets them. Registering always succeeds: the desktop answers later
// and may ask the user first, so what became of the shortcut is said on one
// line each time it changes (unavailable on this desktop, bound, refused by
// the user). A portal that appears later still gets the shortcuts.
class PortalGlobalShortcuts final : public GlobalShortcuts {
public:
    using Say = std::function<void(const std::string& line)>;

    PortalGlobalShortcuts(ShortcutPortal& portal, Say say);
    PortalGlobalShortcuts(const PortalGlobalShortcuts&) = delete;
    PortalGlobalShortcuts& operator=(const PortalGlobalShortcuts&) = delete;

    Status register_shortcut(const Shortcut& shortcut, std::function<void(ShortcutState)> handler) override;

private:
    struct Entry {
        Shortcut shortcut; // without its purpose, which is kept here:
        std::string purpose;
        std::function<void(ShortcutState)> handler;
        ShortcutKeyTracker keys;
    };
    enum class State { unknown, unavailable, binding, bound, refused, failed };

    void on_presence(bool present);
    void bind_all();
    void on_bound(const Result<PortalBindReply>& reply);
    void on_key(const std::string& session, const std::string& id, bool down);
    void change_state(State state, const std::string& detail = {});
    std::string names() const;

    ShortcutPortal& portal_;
    Say say_;
    std::vector<Entry> entries_;
    State state_ = State::unknown;
    bool listening_ = false;
    bool present_ = false;
    std::string session_;
    // Each presence change starts a new attempt; answers to an older one are dropped.
    uint64_t attempt_ = 0;
};

} // namespace plumwick
