/*
 * Connects to the Wayland display and binds the seat plus one manager global chosen by the caller,
 * exiting the process when either is missing. The wanted interface is kept in a file-level
 * variable that the registry callback reads, so seat_client_connect sets it before the roundtrip
 * delivers the global events.
 */
#include "seat-client.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const struct wl_interface *wanted_manager;

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface, uint32_t version) {
    (void)version;
    struct seat_client *client = data;
    /* Only the first seat advertised is bound, at version 1, even when the compositor offers
       several. */
    if (strcmp(interface, wl_seat_interface.name) == 0 && !client->seat)
        client->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, wanted_manager->name) == 0)
        client->manager = wl_registry_bind(registry, name, wanted_manager, 1);
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name) {
    (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

void seat_client_connect(struct seat_client *client, const struct wl_interface *manager) {
    memset(client, 0, sizeof *client);
    wanted_manager = manager;
    client->display = wl_display_connect(NULL);
    if (!client->display) {
        fprintf(stderr, "cannot connect to the Wayland display\n");
        exit(1);
    }
    struct wl_registry *registry = wl_display_get_registry(client->display);
    wl_registry_add_listener(registry, &registry_listener, client);
    /* One roundtrip makes the compositor send every current global, so both fields are filled, or
       still null, when it returns. */
    wl_display_roundtrip(client->display);
    if (!client->seat || !client->manager) {
        fprintf(stderr, "the compositor offers no %s\n", client->seat ? manager->name : "seat");
        exit(1);
    }
}

void say(const char *line) {
    puts(line);
    fflush(stdout);
}
