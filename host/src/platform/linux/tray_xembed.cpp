/*
 * Shows the tray icon as a GTK status icon docked in an X system tray, turning its button presses
 * and releases into tray icon events and opening the GTK menu on a right press or the menu key.
 * The constructor connects three signal handlers with this object as their data, so the destructor
 * disconnects them by that data before dropping its reference to the icon. The static checks let a
 * caller decide before building one: first an X display, then a live owner of the screen's tray
 * selection.
 */
#include "platform/linux/tray_xembed.hpp"

#include "core/identity.hpp"
#include "platform/linux/app_icon.hpp"
#include "platform/linux/tray_gtk_menu.hpp"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <optional>
#include <string>

// The status icon is GTK 3's only XEmbed tray client; its deprecation points
// at D-Bus status items, which are this icon's first choice anyway.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace plumwick::linux_shell {

namespace {

// Other buttons, such as side buttons, map to nothing; their events are still swallowed but report
// no event.
std::optional<TrayMouseButton> mouse_button(guint button) {
    switch (button) {
    case GDK_BUTTON_PRIMARY: return TrayMouseButton::left;
    case GDK_BUTTON_MIDDLE: return TrayMouseButton::middle;
    case GDK_BUTTON_SECONDARY: return TrayMouseButton::right;
    default: return std::nullopt;
    }
}

} // namespace

XEmbedTrayIcon::XEmbedTrayIcon(std::string_view tooltip, TrayGtkMenu& menu,
                               std::function<void(const TrayIconEvent&)> on_event)
    : menu_(menu), on_event_(std::move(on_event)) {
    icon_ = gtk_status_icon_new_from_pixbuf(app_icon());
    // Copied because a string_view need not end in a terminator that the C calls need.
    const std::string text(tooltip);
    gtk_status_icon_set_tooltip_text(icon_, text.c_str());
    gtk_status_icon_set_title(icon_, text.c_str());
    gtk_status_icon_set_name(icon_, std::string(identity::kIdentifier).c_str());

    // Both handlers answer TRUE so the icon's own press handling (which
    // would activate on the left button going down) never runs.
    g_signal_connect(icon_, "button-press-event", G_CALLBACK(+[](GtkStatusIcon* icon, GdkEventButton* event,
                                                                  gpointer self) -> gboolean {
                         auto* tray = static_cast<XEmbedTrayIcon*>(self);
                         auto button = mouse_button(event->button);
                         if (!button) return TRUE;
                         // GDK sends a plain press for each press and a 2BUTTON_PRESS after the
                         // second, so a double click reports click down, click down, then
                         // double_click down; a triple press's 3BUTTON_PRESS reports nothing.
                         if (event->type == GDK_2BUTTON_PRESS)
                             tray->on_event_({TrayIconEventKind::double_click, *button, TrayButtonState::down});
                         else if (event->type == GDK_BUTTON_PRESS)
                             tray->on_event_({TrayIconEventKind::click, *button, TrayButtonState::down});
                         // The press's button and time go to the menu so its popup ties to this
                         // very event.
                         if (event->type == GDK_BUTTON_PRESS && *button == TrayMouseButton::right)
                             tray->menu_.popup(event->button, event->time, icon);
                         return TRUE;
                     }),
                     this);
    g_signal_connect(icon_, "button-release-event", G_CALLBACK(+[](GtkStatusIcon*, GdkEventButton* event,
                                                                    gpointer self) -> gboolean {
                         auto* tray = static_cast<XEmbedTrayIcon*>(self);
                         // Releases report click up for every known button, including the ones
                         // ending a double click.
                         if (auto button = mouse_button(event->button))
                             tray->on_event_({TrayIconEventKind::click, *button, TrayButtonState::up});
                         return TRUE;
                     }),
                     this);
    // The menu key while the icon has the keyboard focus.
    g_signal_connect(icon_, "popup-menu", G_CALLBACK(+[](GtkStatusIcon* icon, guint button, guint time,
                                                          gpointer self) {
                         static_cast<XEmbedTrayIcon*>(self)->menu_.popup(button, time, icon);
                     }),
                     this);
}

XEmbedTrayIcon::~XEmbedTrayIcon() {
    if (icon_) {
        // Without this, a signal on an icon still referenced elsewhere would call a handler
        // holding a pointer to this destroyed object.
        g_signal_handlers_disconnect_by_data(icon_, this);
        g_object_unref(icon_);
    }
}

void XEmbedTrayIcon::set_visible(bool visible) { gtk_status_icon_set_visible(icon_, visible); }

bool XEmbedTrayIcon::possible() {
    GdkDisplay* display = gdk_display_get_default();
    return display && GDK_IS_X11_DISPLAY(display);
}

bool XEmbedTrayIcon::tray_present() {
    if (!possible()) return false;
    GdkDisplay* display = gdk_display_get_default();
    GdkScreen* screen = gdk_display_get_default_screen(display);
    // Screen 0 gives "_NET_SYSTEM_TRAY_S0", the selection an XEmbed tray manager owns for that
    // screen.
    const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(gdk_x11_screen_get_screen_number(screen));
    Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
    // An owner of None means no tray is running right now.
    return XGetSelectionOwner(xdisplay, gdk_x11_get_xatom_by_name_for_display(display, selection.c_str())) != None;
}

} // namespace plumwick::linux_shell

G_GNUC_END_IGNORE_DEPRECATIONS
