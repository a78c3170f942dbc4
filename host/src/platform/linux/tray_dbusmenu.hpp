#pragma once

#include "core/result.hpp"
#include "tray/tray.hpp"

#include <functional>
#include <span>
#include <string_view>
#include <vector>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GVariant GVariant;
typedef struct _GDBusMethodInvocation GDBusMethodInvocation;
typedef struct _GError GError;

namespace plumwick::linux_shell {

// The tray menu exported over the D-Bus menu protocol (com.canonical.dbusmenu),
// which panels read to draw a status item's menu themselves. Item k of the
// list has the protocol id k + 1; 0 is the root. The menu never changes.
class DbusMenuExport {
public:
    static constexpr const char* kObjectPath = "/MenuBar";

    DbusMenuExport(std::span<const TrayMenuItem> items, std::function<void(std::string_view)> on_choice);
    ~DbusMenuExport();
    DbusMenuExport(const DbusMenuExport&) = delete;
    DbusMenuExport& operator=(const DbusMenuExport&) = delete;

    // Main thread; method calls are then served on the main loop.
    Status export_on(GDBusConnection* connection);

private:
    static void on_method_call(GDBusConnection* connection, const char* sender, const char* path,
                               const char* interface, const char* method, GVariant* parameters,
                               GDBusMethodInvocation* invocation, void* self);
    static GVariant* on_get_property(GDBusConnection* connection, const char* sender, const char* path,
                                     const char* interface, const char* property, GError** error,
                                     void* self);

    const TrayMenuItem* item(int id) const;
    // The ids of the items in the menu or submenu of `id` (0: the root).
    std::vector<int> children(int id) const;
    GVariant* properties(int id, GVariant* wanted_names) const;
    GVariant* layout(int id, int depth, GVariant* wanted_names) const;
    // Runs the choice once the caller's reply is on its way, so a `quit`
    // does not end the process before the panel hears back.
    void choose_after_reply(int id, GDBusConnection* connection);

    std::span<const TrayMenuItem> items_;
    std::function<void(std::string_view)> on_choice_;
    GDBusConnection* connection_ = nullptr;
    unsigned registration_ = 0;
};

} // namespace plumwick::linux_shell
