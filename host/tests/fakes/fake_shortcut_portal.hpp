#pragma once

#include "shortcut/shortcut_portal.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace plumwick::testing {

// Keeps each request's answer for the test to give, and lets the test play
// the desktop: the portal coming and going, shortcuts pressed and let go.
class FakeShortcutPortal final : public ShortcutPortal {
public:
    Listener listener;
    std::vector<std::function<void(Result<std::string>)>> session_requests;
    struct BindRequest {
        std::string session;
        std::vector<PortalShortcut> shortcuts;
        std::function<void(Result<PortalBindReply>)> done;
    };
    std::vector<BindRequest> bind_requests;

    void listen(Listener l) override { listener = std::move(l); }
    void create_session(std::function<void(Result<std::string>)> done) override {
        session_requests.push_back(std::move(done));
    }
    void bind(const std::string& session, std::span<const PortalShortcut> shortcuts,
              std::function<void(Result<PortalBindReply>)> done) override {
        bind_requests.push_back({session, {shortcuts.begin(), shortcuts.end()}, std::move(done)});
    }
};

} // namespace plumwick::testing
