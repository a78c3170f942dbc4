#pragma once

#include "tray/tray.hpp"

#include <functional>
#include <string_view>

typedef struct _GtkStatusIcon GtkStatusIcon;

namespace plumwick::linux_shell {

class TrayGtkMenu;

// The tray icon in an X system tray (XEmbed), for desktops whose panel does
// not host D-Bus status items. It docks whenever a tray appears. Main thread only.
class XEmbedTrayIcon {
public:
    XEmbedTrayIcon(std::string_view tooltip, TrayGtkMenu& menu, std::function<void(const TrayIconEvent&)> on_event);
    ~XEmbedTrayIcon();
    XEmbedTrayIcon(const XEmbedTrayIcon&) = delete;
    XEmbedTrayIcon& operator=(const XEmbedTrayIcon&) = delete;

    void set_visible(bool visible);

    // True on an X display, the only kind an X system tray can be on. On a
    // Wayland display GTK's status icon has no widget to draw into, and making
    // one fails GTK's assertions (gtk_widget_get_scale_factor on its image).
    static bool possible();

    // True while some client holds the X system tray selection of the default screen.
    static bool tray_present();

private:
    GtkStatusIcon* icon_ = nullptr;
    TrayGtkMenu& menu_;
    std::function<void(const TrayIconEvent&)> on_event_;
};

} // namespace plumwick::linux_shell
