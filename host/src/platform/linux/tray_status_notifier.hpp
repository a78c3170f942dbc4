#pragma once

#include "core/result.hpp"
#include "tray/tray.hpp"

#include <functional>
#include <string>
#include <string_view>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GDBusMethodInvocation GDBusMethodInvocation;
typedef struct _GError GError;
typedef struct _GVariant GVariant;
typedef struct _GCancellable GCancellable;

namespace plumwick::linux_shell {

// The tray icon as a D-Bus status item (org.kde.StatusNotifierItem) that
// registers with the desktop's status-item watcher whenever one is on the
// bus. Its menu is the one exported at `menu_path`. Main thread only.
class StatusNotifierItem {
public:
    static constexpr const char* kObjectPath = "/StatusNotifierItem";

    struct Callbacks {
        std::function<void(const TrayIconEvent&)> on_icon_event;
        // The panel asks the item to show its menu itself.
        std::function<void()> on_context_menu;
        // True once registered with a watcher, false when the watcher leaves the bus.
        std::function<void(bool)> on_hosted;
    };

    StatusNotifierItem(std::string_view tooltip, const char* menu_path, Callbacks callbacks);
    ~StatusNotifierItem();
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    // Exports the item and starts watching for a watcher.
    Status export_on(GDBusConnection* connection);

    // Asks the bus, there and then, whether a watcher is running.
    bool watcher_running() const;

private:
    static void on_method_call(GDBusConnection* connection, const char* sender, const char* path,
                               const char* interface, const char* method, GVariant* parameters,
                               GDBusMethodInvocation* invocation, void* self);
    static GVariant* on_get_property(GDBusConnection* connection, const char* sender, const char* path,
                                     const char* interface, const char* property, GError** error, void* self);
    void register_with_watcher();

    std::string tooltip_;
    std::string menu_path_;
    Callbacks callbacks_;
    GDBusConnection* connection_ = nullptr;
    unsigned registration_ = 0;
    unsigned watch_ = 0;
    // Cancels a registration still on its way when the item goes away.
    GCancellable* cancellable_ = nullptr;
};

} // namespace plumwick::linux_shell
