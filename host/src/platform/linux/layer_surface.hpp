#pragma once

typedef struct _GtkWindow GtkWindow;
typedef struct _GdkMonitor GdkMonitor;

namespace plumwick::linux_shell {

// Makes `window` a layer surface on the overlay layer, above every normal
// window, anchored to all four edges of its output (so it covers the whole
// monitor), reserving no space from other surfaces and taking the keyboard
// only when clicked (the page's fields still take typing). Call before the
// window is realized.
void make_overlay_surface(GtkWindow* window);

// Whether the surface may take the keyboard when clicked. sway 1.7 leaves
// the keyboard with a layer surface once it took it, even after a click on
// another window; giving up the right to it hands the keyboard back.
void allow_keyboard(GtkWindow* window, bool allowed);

// Moves the surface to the output of `monitor`.
void put_surface_on(GtkWindow* window, GdkMonitor* monitor);

} // namespace plumwick::linux_shell
