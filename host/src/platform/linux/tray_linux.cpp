#include "platform/linux/tray_linux.hpp"

#include "platform/linux/tray_dbusmenu.hpp"
#include "platform/linux/tray_gtk_menu.hpp"
#include "platform/linux/tray_status_notifier.hpp"
#include "platform/linux/tray_xembed.hpp"

#include <gio/gio.h>

#include <string>

namespace plumwick::linux_shell {

LinuxTray::LinuxTray() = default;

LinuxTray::~LinuxTray() {
    x_icon_.reset();
    item_.reset();
    bus_menu_.reset();
    menu_.reset();
    if (bus_) g_object_unref(bus_);
}

Status LinuxTray::create(const TrayDefinition& definition) {
    definition_ = definition;
    const TrayDefinition& d = *definition_;
    menu_ = std::make_unique<TrayGtkMenu>(d.items, d.on_menu_choice);

    // Why the status item is missing, for the message when no X tray can stand in.
    std::string no_item;
    GError* bus_error = nullptr;
    bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &bus_error);
    if (!bus_) {
        no_item = std::string("no D-Bus session bus (") + (bus_error ? bus_error->message : "unknown") + ")";
        g_clear_error(&bus_error);
    } else {
        bus_menu_ = std::make_unique<DbusMenuExport>(d.items, d.on_menu_choice);
        item_ = std::make_unique<StatusNotifierItem>(
            d.tooltip, DbusMenuExport::kObjectPath,
            StatusNotifierItem::Callbacks{
                .on_icon_event = d.on_icon_event,
                .on_context_menu = [this] { menu_->popup(0, 0); },
                .on_hosted = [this](bool hosted) { set_hosted_on_bus(hosted); },
            });
        Status exported = bus_menu_->export_on(bus_);
        if (exported) exported = item_->export_on(bus_);
        if (!exported) {
            no_item = exported.error().message;
            item_.reset();
            bus_menu_.reset();
        }
    }

    const bool hosted_soon = item_ && item_->watcher_running();
    if (!hosted_soon) {
        if (!item_ && !x_tray_appears())
            return Error{"cannot make a tray icon: " + no_item + ", and there is no X system tray"};
        set_hosted_on_bus(false);
    }
    return success();
}

bool LinuxTray::x_tray_appears() {
    // A panel started with this program (at login, or a tray started just
    // before it) may take its tray selection a moment later: looking once
    // would make the start depend on that race.
    constexpr int kChecks = 50;
    constexpr gulong kBetweenChecks = 200'000; // µs: ten seconds in all
    for (int check = 0; check < kChecks; ++check) {
        if (XEmbedTrayIcon::tray_present()) return true;
        g_usleep(kBetweenChecks);
    }
    return XEmbedTrayIcon::tray_present();
}

void LinuxTray::set_hosted_on_bus(bool hosted) {
    // One icon at a time: the X icon leaves while a panel shows the status item.
    if (hosted) {
        if (x_icon_) x_icon_->set_visible(false);
        return;
    }
    // On a Wayland display the status item waits for a panel: no X icon can stand in.
    if (!XEmbedTrayIcon::possible()) return;
    if (!x_icon_)
        x_icon_ = std::make_unique<XEmbedTrayIcon>(definition_->tooltip, *menu_, definition_->on_icon_event);
    x_icon_->set_visible(true);
}

} // namespace plumwick::linux_shell
