#pragma once

#include "tray/tray.hpp"

#include <memory>
#include <optional>

typedef struct _GDBusConnection GDBusConnection;

namespace plumwick::linux_shell {

class DbusMenuExport;
class StatusNotifierItem;
class TrayGtkMenu;
class XEmbedTrayIcon;

// The tray on a Linux desktop. First choice is a D-Bus status item with its
// menu over the D-Bus menu protocol; while no status-item watcher hosts it,
// an icon in the X system tray stands in, with the same menu and handlers.
//
// Creating it fails only when neither can ever appear: no session bus (so
// no status item) and no X system tray running. A session bus without any
// tray host is an ordinary desktop; the item waits there for a watcher and
// the X icon for a tray.
class LinuxTray final : public TrayHost {
public:
    LinuxTray();
    ~LinuxTray() override;

    Status create(const TrayDefinition& definition) override;

private:
    void set_hosted_on_bus(bool hosted);
    // Whether an X system tray is there or takes its selection within a few seconds.
    static bool x_tray_appears();

    std::optional<TrayDefinition> definition_;
    GDBusConnection* bus_ = nullptr;
    std::unique_ptr<TrayGtkMenu> menu_;
    std::unique_ptr<DbusMenuExport> bus_menu_;
    std::unique_ptr<StatusNotifierItem> item_;
    std::unique_ptr<XEmbedTrayIcon> x_icon_;
};

} // namespace plumwick::linux_shell
