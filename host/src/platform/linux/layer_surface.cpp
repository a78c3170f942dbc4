#include "platform/linux/layer_surface.hpp"

#include "core/identity.hpp"

#include <gtk-layer-shell.h>
#include <gtk/gtk.h>

#include <string>

namespace plumwick::linux_shell {

void make_overlay_surface(GtkWindow* window) {
    gtk_layer_init_for_window(window);
    gtk_layer_set_namespace(window, std::string(identity::kIdentifier).c_str());
    gtk_layer_set_layer(window, GTK_LAYER_SHELL_LAYER_OVERLAY);
    for (auto edge : {GTK_LAYER_SHELL_EDGE_LEFT, GTK_LAYER_SHELL_EDGE_RIGHT, GTK_LAYER_SHELL_EDGE_TOP,
                      GTK_LAYER_SHELL_EDGE_BOTTOM})
        gtk_layer_set_anchor(window, edge, TRUE);
    gtk_layer_set_exclusive_zone(window, 0);
    gtk_layer_set_keyboard_mode(window, GTK_LAYER_SHELL_KEYBOARD_MODE_ON_DEMAND);
}

void allow_keyboard(GtkWindow* window, bool allowed) {
    gtk_layer_set_keyboard_mode(window, allowed ? GTK_LAYER_SHELL_KEYBOARD_MODE_ON_DEMAND
                                                : GTK_LAYER_SHELL_KEYBOARD_MODE_NONE);
}

void put_surface_on(GtkWindow* window, GdkMonitor* monitor) { gtk_layer_set_monitor(window, monitor); }

} // namespace plumwick::linux_shell
