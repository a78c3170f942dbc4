#pragma once

#include "window/input_region.hpp"

namespace plumwick::linux_shell {

// The kind of desktop the program runs on, decided once before GTK starts.
enum class DesktopKind {
    x11,
    // A Wayland compositor that offers the wlroots layer shell: the pet
    // window becomes a native overlay surface.
    wayland_with_layer_shell,
    // Any other Wayland compositor: the pet window is an X11 window through XWayland.
    wayland_through_xwayland,
};

// From WAYLAND_DISPLAY and, when it names a compositor that answers, from
// the globals that compositor advertises. GDK_BACKEND without "wayland"
// (say `x11`) keeps the window on XWayland.
DesktopKind detect_desktop_kind();

// The GDK backend for the kind: "wayland" for the layer shell, "x11" otherwise.
const char* gdk_backend_for(DesktopKind kind);

ClickThroughBy click_through_for(DesktopKind kind);

// On Wayland, says once on standard error what the program cannot see there:
// other programs' keys and pointer, and (without a layer shell) anything
// over a native window.
void say_what_is_not_seen(DesktopKind kind);

} // namespace plumwick::linux_shell
