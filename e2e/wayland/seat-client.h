// The part both input clients share: connect to the compositor and bind its
// seat and one manager global.
#pragma once

#include <wayland-client.h>

struct seat_client {
    struct wl_display *display;
    struct wl_seat *seat;
    void *manager;
};

// Exits with a message when the compositor lacks the seat or the manager.
void seat_client_connect(struct seat_client *client, const struct wl_interface *manager);

// Prints a line on standard output at once (the harness waits for it).
void say(const char *line);
