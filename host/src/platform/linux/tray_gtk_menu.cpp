#include "platform/linux/tray_gtk_menu.hpp"

#include <gtk/gtk.h>

#include <map>
#include <string>

namespace plumwick::linux_shell {

namespace {

constexpr const char* kIndexKey = "plumwick-item-index";

} // namespace

TrayGtkMenu::TrayGtkMenu(std::span<const TrayMenuItem> items, std::function<void(std::string_view)> on_choice)
    : on_choice_(std::move(on_choice)) {
    menu_ = gtk_menu_new();
    g_object_ref_sink(menu_);
    // A submenu is made on the first item that names its parent.
    std::map<std::string_view, GtkWidget*> widgets;
    std::map<std::string_view, GtkWidget*> submenus;
    for (const TrayMenuItem& item : items) {
        // A plain label: the items have no mnemonics or accelerators.
        GtkWidget* widget = gtk_menu_item_new_with_label(std::string(item.label).c_str());
        gtk_widget_set_sensitive(widget, item.enabled);
        g_object_set_data(G_OBJECT(widget), kIndexKey, GSIZE_TO_POINTER(ids_.size()));
        ids_.emplace_back(item.id);
        g_signal_connect(widget, "activate", G_CALLBACK(+[](GtkMenuItem* widget, gpointer self) {
                             auto* menu = static_cast<TrayGtkMenu*>(self);
                             const size_t index = GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(widget), kIndexKey));
                             menu->on_choice_(menu->ids_[index]);
                         }),
                         this);
        widgets[item.id] = widget;
        GtkWidget* shell = menu_;
        if (!item.parent.empty() && widgets.contains(item.parent)) {
            auto [entry, made] = submenus.try_emplace(item.parent, nullptr);
            if (made) {
                entry->second = gtk_menu_new();
                gtk_menu_item_set_submenu(GTK_MENU_ITEM(widgets[item.parent]), entry->second);
            }
            shell = entry->second;
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(shell), widget);
    }
    gtk_widget_show_all(menu_);
}

TrayGtkMenu::~TrayGtkMenu() {
    if (menu_) {
        gtk_widget_destroy(menu_);
        g_object_unref(menu_);
    }
}

void TrayGtkMenu::popup(unsigned button, uint32_t time, GtkStatusIcon* icon) {
    // The positioned pop-up calls need a triggering event; requests from the
    // tray icon and from D-Bus often have none, and the older call places
    // the menu at the pointer (or beside the icon) either way.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_menu_popup(GTK_MENU(menu_), nullptr, nullptr, icon ? gtk_status_icon_position_menu : nullptr, icon, button,
                   time ? time : gtk_get_current_event_time());
    G_GNUC_END_IGNORE_DEPRECATIONS
}

} // namespace plumwick::linux_shell
