/*
 * Picks the desktop kind once at start-up from the environment and, on Wayland, from one registry
 * round trip, then maps that kind to a GDK backend, a click-through method and start-up warnings.
 */
#include "platform/linux/desktop_kind.hpp"

#include "core/identity.hpp"

#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace plumwick::linux_shell {

namespace {

constexpr const char* kLayerShell = "zwlr_layer_shell_v1";

void note_global(void* found, wl_registry*, uint32_t, const char* interface, uint32_t) {
    // Runs once for each advertised global during the round trip; found is only ever set, never
    // cleared.
    if (std::strcmp(interface, kLayerShell) == 0) *static_cast<bool*>(found) = true;
}

void ignore_removal(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kListener = {note_global, ignore_removal};

} // namespace

DesktopKind detect_desktop_kind() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    // No WAYLAND_DISPLAY, or an empty one, means no compositor is asked at all.
    if (!name || !*name) return DesktopKind::x11;
    // A null name makes libwayland use WAYLAND_DISPLAY itself.
    wl_display* display = wl_display_connect(nullptr);
    // A stale WAYLAND_DISPLAY (an X session started from a Wayland one): X11 it is.
    if (!display) return DesktopKind::x11;
    // GTK's own choice of backend, when the user made one, rules out the layer shell.
    const char* backend = std::getenv("GDK_BACKEND");
    // `wayland,x11` contains wayland and goes on to the layer-shell check; `x11` stops here.
    if (backend && *backend && !std::strstr(backend, "wayland")) {
        wl_display_disconnect(display);
        return DesktopKind::wayland_through_xwayland;
    }
    bool found = false;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kListener, &found);
    // The round trip returns only after the compositor has answered, so every global has been
    // announced and found is final; found lives in this frame, and the registry is destroyed
    // before it goes away.
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return found ? DesktopKind::wayland_with_layer_shell : DesktopKind::wayland_through_xwayland;
}

const char* gdk_backend_for(DesktopKind kind) {
    return kind == DesktopKind::wayland_with_layer_shell ? "wayland" : "x11";
}

ClickThroughBy click_through_for(DesktopKind kind) {
    // Every kind is listed and there is no default; both kinds without a layer shell fall through
    // to pointer polling.
    switch (kind) {
    case DesktopKind::wayland_with_layer_shell:
        return ClickThroughBy::input_region;
    case DesktopKind::wayland_through_xwayland:
    case DesktopKind::x11:
        break;
    }
    return ClickThroughBy::pointer_poll;
}

void say_what_is_not_seen(DesktopKind kind) {
    // Plain X11 prints nothing; both Wayland kinds print the first line and XWayland adds the
    // second.
    if (kind == DesktopKind::x11) return;
    const std::string product(identity::kProductName);
    std::fprintf(stderr,
                 "%s: on Wayland other programs' keys and pointer are not visible; the pet reacts to typing and "
                 "clicks in its own window only\n",
                 product.c_str());
    if (kind == DesktopKind::wayland_through_xwayland)
        std::fprintf(stderr,
                     "%s: this compositor has no layer shell: the pet runs through XWayland, and clicks beside the pet "
                     "over other programs' windows may not reach them\n",
                     product.c_str());
}

} // namespace plumwick::linux_shell
