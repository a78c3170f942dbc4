// Apart from pet_window.cpp: Xlib's headers, pulled in by gdkx.h, define
// `Status` as a macro, which breaks the window's Status-returning methods.
#include "platform/linux/pet_window.hpp"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace plumwick::linux_shell {

std::optional<uint32_t> PetWindow::x_window() const {
    GdkWindow* gdk = window_ ? gtk_widget_get_window(window_) : nullptr;
    // A layer surface on Wayland has no X window.
    if (!gdk || !GDK_IS_X11_WINDOW(gdk)) return std::nullopt;
    return static_cast<uint32_t>(gdk_x11_window_get_xid(gdk));
}

} // namespace plumwick::linux_shell
