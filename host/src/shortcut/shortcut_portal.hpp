#pragma once

#include "core/result.hpp"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace plumwick {

// One shortcut as the desktop portal's global-shortcuts interface takes it.
struct PortalShortcut {
    std::string id;
    std::string description;
    // In the portal's own notation, "CTRL+SHIFT+p"; the desktop may bind another.
    std::string preferred_trigger;
};

// The answer to a portal request: the response code (0 done, 1 cancelled by
// the user, 2 ended otherwise) and, when binding, the shortcuts the desktop
// bound with how it describes their trigger.
struct PortalBinding {
    std::string id;
    std::string trigger_description;
};
struct PortalBindReply {
    uint32_t response = 2;
    std::vector<PortalBinding> bound;
};

// The desktop portal's global shortcuts on the session bus, reduced to what
// this program uses. Every call answers later, on the event loop.
class ShortcutPortal {
public:
    struct Listener {
        // The portal (with its global-shortcuts interface) is there, or not;
        // reported once soon after `listen` and again on every change.
        std::function<void(bool present)> on_presence;
        // A bound shortcut was pressed or let go on the desktop.
        std::function<void(const std::string& session, const std::string& id)> on_activated;
        std::function<void(const std::string& session, const std::string& id)> on_deactivated;
    };

    virtual ~ShortcutPortal() = default;
    virtual void listen(Listener listener) = 0;
    // Answers the new session's handle.
    virtual void create_session(std::function<void(Result<std::string>)> done) = 0;
    virtual void bind(const std::string& session, std::span<const PortalShortcut> shortcuts,
                      std::function<void(Result<PortalBindReply>)> done) = 0;
};

} // namespace plumwick
