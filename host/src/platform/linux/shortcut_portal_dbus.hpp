#pragma once

#include "shortcut/shortcut_portal.hpp"

#include <map>
#include <memory>
#include <string>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GCancellable GCancellable;
typedef struct _GVariant GVariant;

namespace plumwick::linux_shell {

// The desktop portal (org.freedesktop.portal.Desktop) on the session bus,
// speaking its global-shortcuts interface. The portal's name is watched with
// auto-start, so a portal that starts on demand is started, and one that
// starts later is noticed; it counts as present only when it has that
// interface. Main thread only.
class DBusShortcutPortal final : public ShortcutPortal {
public:
    DBusShortcutPortal();
    ~DBusShortcutPortal() override;
    DBusShortcutPortal(const DBusShortcutPortal&) = delete;
    DBusShortcutPortal& operator=(const DBusShortcutPortal&) = delete;

    void listen(Listener listener) override;
    void create_session(std::function<void(Result<std::string>)> done) override;
    void bind(const std::string& session, std::span<const PortalShortcut> shortcuts,
              std::function<void(Result<PortalBindReply>)> done) override;

    struct Request;

private:
    using RequestDone = std::function<void(Result<std::pair<uint32_t, GVariant*>>)>;
    // Calls a method that answers with a request object, whose Response
    // signal carries the outcome. `parameters` is floating; its options are
    // filled in with the request's token.
    void call_with_request(const char* method, GVariant* parameters, const std::string& token, RequestDone done);
    void check_interface();
    std::string new_token();

    GDBusConnection* bus_ = nullptr;
    GCancellable* cancellable_ = nullptr;
    Listener listener_;
    unsigned watch_ = 0;
    unsigned activated_ = 0;
    unsigned deactivated_ = 0;
    unsigned next_token_ = 0;
    std::map<std::string, std::unique_ptr<Request>> requests_;
};

} // namespace plumwick::linux_shell
