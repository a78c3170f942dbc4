/*
 * Speaks to the desktop portal's GlobalShortcuts interface over the session bus, using
 * asynchronous GDBus calls answered on the main loop. listen subscribes to the Activated and
 * Deactivated key signals and watches the portal's name. When the name appears, listen probes the
 * interface and reports presence to the listener. create_session and bind both go through
 * call_with_request. That subscribes to the Response signal at the path predicted from a fresh
 * token, parks a Request in requests_ under that token, then makes the call. Either a call error
 * or the Response signal removes the entry and runs the callback, and one shared cancellable stops
 * outstanding calls when the object is destroyed.
 */
#include "platform/linux/shortcut_portal_dbus.hpp"

#include <gio/gio.h>

#include <algorithm>

namespace plumwick::linux_shell {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kInterface = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";

// Where the portal puts the request object for a call made with `token`:
// known before the call, so its answer cannot arrive unheard.
std::string request_path(GDBusConnection* bus, const std::string& token) {
    std::string sender = g_dbus_connection_get_unique_name(bus);
    sender.erase(0, 1); // the leading ':'
    std::replace(sender.begin(), sender.end(), '.', '_');
    // E.g. unique name ":1.42" and token "plumwick3" give
    // "/org/freedesktop/portal/desktop/request/1_42/plumwick3".
    return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

// Takes ownership of `error`; a null error yields the message "unknown error".
Error error_from(GError* error) {
    Error failure{error ? error->message : "unknown error"};
    if (error) g_error_free(error);
    return failure;
}

// Frees the error only when it is a cancellation and leaves any other error to the caller; a null
// error does not match, so the answer is false.
bool cancelled(GError* error) {
    if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return false;
    g_error_free(error);
    return true;
}

} // namespace

// One outstanding portal call. requests_ owns it, and its raw pointer is the user data of both its
// Response subscription and its method call.
struct DBusShortcutPortal::Request {
    DBusShortcutPortal* portal;
    std::string token;
    unsigned subscription = 0;
    RequestDone done;
};

// Errors are discarded, so bus_ is null without a session bus; listen and the destructor check for
// that.
DBusShortcutPortal::DBusShortcutPortal() : cancellable_(g_cancellable_new()) {
    bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
}

DBusShortcutPortal::~DBusShortcutPortal() {
    // Cancelling first makes every pending call's callback finish with a cancellation error and
    // return without touching this object.
    g_cancellable_cancel(cancellable_);
    g_object_unref(cancellable_);
    if (watch_) g_bus_unwatch_name(watch_);
    // Unsubscribes each pending Response so none can fire into a freed Request; their done
    // callbacks are then never run.
    for (auto& [token, request] : requests_) g_dbus_connection_signal_unsubscribe(bus_, request->subscription);
    if (activated_) g_dbus_connection_signal_unsubscribe(bus_, activated_);
    if (deactivated_) g_dbus_connection_signal_unsubscribe(bus_, deactivated_);
    if (bus_) g_object_unref(bus_);
}

void DBusShortcutPortal::listen(Listener listener) {
    listener_ = std::move(listener);
    // Without a bus, absence is reported on a later main-loop turn, not from inside listen.
    if (!bus_) {
        g_idle_add_once(+[](gpointer self) { static_cast<DBusShortcutPortal*>(self)->listener_.on_presence(false); },
                        this);
        return;
    }
    auto on_key = +[](GDBusConnection*, const char*, const char*, const char*, const char* signal,
                      GVariant* parameters, gpointer self) {
        const char* session = nullptr;
        const char* id = nullptr;
        // Signals of another shape are ignored. The shape is session path, shortcut id, a
        // timestamp that is skipped, and options that are skipped.
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(osta{sv})"))) return;
        g_variant_get(parameters, "(&o&st@a{sv})", &session, &id, nullptr, nullptr);
        auto& listener = static_cast<DBusShortcutPortal*>(self)->listener_;
        // Only Activated and Deactivated are subscribed, so any other name here is Deactivated.
        if (std::string_view(signal) == "Activated") listener.on_activated(session, id);
        else listener.on_deactivated(session, id);
    };
    activated_ = g_dbus_connection_signal_subscribe(bus_, kPortalName, kInterface, "Activated", kPortalPath, nullptr,
                                                    G_DBUS_SIGNAL_FLAGS_NONE, on_key, this, nullptr);
    deactivated_ = g_dbus_connection_signal_subscribe(bus_, kPortalName, kInterface, "Deactivated", kPortalPath,
                                                      nullptr, G_DBUS_SIGNAL_FLAGS_NONE, on_key, this, nullptr);
    // The appear callback probes the interface, and the vanish callback reports the portal absent.
    watch_ = g_bus_watch_name_on_connection(
        bus_, kPortalName, G_BUS_NAME_WATCHER_FLAGS_AUTO_START,
        +[](GDBusConnection*, const char*, const char*, gpointer self) {
            static_cast<DBusShortcutPortal*>(self)->check_interface();
        },
        +[](GDBusConnection*, const char*, gpointer self) {
            static_cast<DBusShortcutPortal*>(self)->listener_.on_presence(false);
        },
        this, nullptr);
}

// A portal whose desktop has no global shortcuts does not offer the
// interface, and reading its version fails.
void DBusShortcutPortal::check_interface() {
    // Presence is decided by whether reading the interface's version property succeeds.
    g_dbus_connection_call(
        bus_, kPortalName, kPortalPath, "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", kInterface, "version"), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, -1, cancellable_,
        +[](GObject* source, GAsyncResult* result, gpointer self) {
            GError* error = nullptr;
            GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
            // A cancelled call means this object is being destroyed, so it returns before touching
            // `self`; any other failure counts as absent.
            if (!reply && cancelled(error)) return;
            g_clear_error(&error);
            if (reply) g_variant_unref(reply);
            static_cast<DBusShortcutPortal*>(self)->listener_.on_presence(reply != nullptr);
        },
        this);
}

// Tokens run plumwick1, plumwick2 and so on, unique within this object, so each call gets its own
// request path.
std::string DBusShortcutPortal::new_token() { return "plumwick" + std::to_string(++next_token_); }

void DBusShortcutPortal::call_with_request(const char* method, GVariant* parameters, const std::string& token,
                                           RequestDone done) {
    // `subscription` is filled in just below, once the subscribe call returns its id.
    auto request = std::make_unique<Request>(Request{this, token, 0, std::move(done)});
    // Subscribed before the method call is sent, using the path request_path predicts.
    request->subscription = g_dbus_connection_signal_subscribe(
        bus_, kPortalName, kRequestInterface, "Response", request_path(bus_, token).c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE,
        +[](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
            gpointer data) {
            auto* request = static_cast<Request*>(data);
            DBusShortcutPortal* portal = request->portal;
            // Extracting the map node keeps the Request alive until this lambda ends, while
            // removing it from requests_; it is destroyed after `done` has run.
            auto node = portal->requests_.extract(request->token);
            g_dbus_connection_signal_unsubscribe(portal->bus_, request->subscription);
            if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})")))
                return request->done(Error{"the desktop portal answered in an unknown form"});
            uint32_t response = 2;
            GVariant* results = nullptr;
            g_variant_get(parameters, "(u@a{sv})", &response, &results);
            // `results` is only lent to `done` and released right after, so a callback that keeps
            // it must take its own reference.
            request->done(std::pair{response, results});
            g_variant_unref(results);
        },
        request.get(), nullptr);
    // The raw pointer is taken before ownership moves into requests_, and the call's callback uses
    // it to find the entry again.
    Request* pending = request.get();
    requests_[token] = std::move(request);
    g_dbus_connection_call(
        bus_, kPortalName, kPortalPath, kInterface, method, parameters, G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE,
        -1, cancellable_,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            GError* error = nullptr;
            GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
            if (reply) return g_variant_unref(reply); // the answer comes as the Response signal
            // Cancellation happens only in the destructor, which has already unsubscribed and will
            // free the Request.
            if (cancelled(error)) return;
            auto* pending = static_cast<Request*>(data);
            DBusShortcutPortal* portal = pending->portal;
            // A failed call will never produce a Response, so the entry is removed and the
            // subscription dropped before the error is reported.
            auto node = portal->requests_.extract(pending->token);
            g_dbus_connection_signal_unsubscribe(portal->bus_, pending->subscription);
            pending->done(error_from(error));
        },
        pending);
}

void DBusShortcutPortal::create_session(std::function<void(Result<std::string>)> done) {
    const std::string token = new_token();
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "session_handle_token", g_variant_new_string(token.c_str()));
    // handle_token fixes the request path; the session token reuses the same text.
    call_with_request("CreateSession", g_variant_new("(a{sv})", &options), token,
                      [done = std::move(done)](Result<std::pair<uint32_t, GVariant*>> answer) {
                          if (!answer) return done(answer.error());
                          auto [response, results] = *answer;
                          // Every non-zero response code is reported as a refusal.
                          if (response != 0) return done(Error{"the desktop portal refused a session"});
                          // Documented as an object path, sent as a string by some portals: both read as text.
                          GVariant* handle = g_variant_lookup_value(results, "session_handle", nullptr);
                          // Reads as: no handle, or a handle that is neither a string nor an
                          // object path.
                          if (!handle || !g_variant_is_of_type(handle, G_VARIANT_TYPE_STRING) &&
                                             !g_variant_is_of_type(handle, G_VARIANT_TYPE_OBJECT_PATH)) {
                              if (handle) g_variant_unref(handle);
                              return done(Error{"the desktop portal gave no session"});
                          }
                          std::string session = g_variant_get_string(handle, nullptr);
                          g_variant_unref(handle);
                          done(session);
                      });
}

void DBusShortcutPortal::bind(const std::string& session, std::span<const PortalShortcut> shortcuts,
                              std::function<void(Result<PortalBindReply>)> done) {
    // Checked before any work, because the "o" slot in the parameters below needs a valid object
    // path.
    if (!g_variant_is_object_path(session.c_str())) return done(Error{"the desktop portal gave an invalid session"});
    const std::string token = new_token();
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("a(sa{sv})"));
    for (const PortalShortcut& shortcut : shortcuts) {
        GVariantBuilder properties;
        g_variant_builder_init(&properties, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&properties, "{sv}", "description", g_variant_new_string(shortcut.description.c_str()));
        g_variant_builder_add(&properties, "{sv}", "preferred_trigger",
                              g_variant_new_string(shortcut.preferred_trigger.c_str()));
        // Passing the inner builder here ends it and adds its dictionary as this entry's
        // properties.
        g_variant_builder_add(&list, "(sa{sv})", shortcut.id.c_str(), &properties);
    }
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    // No parent window: a layer surface has no handle the portal could take.
    call_with_request("BindShortcuts", g_variant_new("(oa(sa{sv})sa{sv})", session.c_str(), &list, "", &options),
                      token, [done = std::move(done)](Result<std::pair<uint32_t, GVariant*>> answer) {
                          if (!answer) return done(answer.error());
                          auto [response, results] = *answer;
                          // The response code is passed on unchanged, even when non-zero, and
                          // `bound` stays empty when the results carry no shortcuts.
                          PortalBindReply reply{response, {}};
                          // Null when the key is missing or has another type; both cases leave
                          // `bound` empty.
                          GVariant* bound = g_variant_lookup_value(results, "shortcuts", G_VARIANT_TYPE("a(sa{sv})"));
                          if (bound) {
                              GVariantIter iter;
                              g_variant_iter_init(&iter, bound);
                              const char* id = nullptr;
                              GVariant* properties = nullptr;
                              while (g_variant_iter_next(&iter, "(&s@a{sv})", &id, &properties)) {
                                  const char* trigger = "";
                                  // `trigger` keeps its initial value when the portal gives no
                                  // trigger description.
                                  g_variant_lookup(properties, "trigger_description", "&s", &trigger);
                                  reply.bound.push_back({id, trigger});
                                  g_variant_unref(properties);
                              }
                              g_variant_unref(bound);
                          }
                          done(reply);
                      });
}

} // namespace plumwick::linux_shell
