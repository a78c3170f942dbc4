// A keyboard for the compositor's seat, driven line by line on standard input:
//   press KEYSYM | release KEYSYM   (X keysym names: a, P, Control_L, Shift_L, Return)
// answering "ok" once the compositor has the key, or "error ..." for an
// unknown name. It uploads one us/pc105 keymap at start and keeps it for the
// whole run: a new keymap per key would renumber keys for X clients and
// break their grabs.
#define _GNU_SOURCE
#include "seat-client.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

enum { WL_KEYMAP_FORMAT_XKB_V1 = 1, EVDEV_OFFSET = 8 };

static struct xkb_keymap *keymap;
static struct xkb_state *state;

static uint32_t now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

// The key whose first level gives the keysym; 0 when there is none.
static xkb_keycode_t keycode_of(xkb_keysym_t keysym) {
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= xkb_keymap_max_keycode(keymap); ++code) {
        const xkb_keysym_t *syms;
        int n = xkb_keymap_key_get_syms_by_level(keymap, code, 0, 0, &syms);
        for (int i = 0; i < n; ++i)
            if (syms[i] == keysym) return code;
    }
    return 0;
}

static void upload_keymap(struct zwp_virtual_keyboard_v1 *keyboard) {
    char *text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    size_t size = strlen(text) + 1;
    int fd = memfd_create("keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text, size) != (ssize_t)size) {
        perror("keymap");
        _exit(1);
    }
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYMAP_FORMAT_XKB_V1, fd, (uint32_t)size);
    close(fd);
    free(text);
}

int main(void) {
    struct seat_client client;
    seat_client_connect(&client, &zwp_virtual_keyboard_manager_v1_interface);
    struct xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    struct xkb_rule_names names = {.rules = "evdev", .model = "pc105", .layout = "us"};
    keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) {
        fprintf(stderr, "cannot compile the us keymap\n");
        return 1;
    }
    state = xkb_state_new(keymap);
    struct zwp_virtual_keyboard_v1 *keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(client.manager, client.seat);
    upload_keymap(keyboard);
    wl_display_roundtrip(client.display);
    say("ready");

    char line[256], action[16], name[128];
    while (fgets(line, sizeof line, stdin)) {
        if (sscanf(line, "%15s %127s", action, name) != 2) continue;
        int down = strcmp(action, "press") == 0;
        xkb_keysym_t keysym = xkb_keysym_from_name(name, XKB_KEYSYM_NO_FLAGS);
        xkb_keycode_t code = keysym == XKB_KEY_NoSymbol ? 0 : keycode_of(keysym);
        if (!code || (!down && strcmp(action, "release") != 0)) {
            printf("error unknown key or action: %s", line);
            fflush(stdout);
            continue;
        }
        zwp_virtual_keyboard_v1_key(keyboard, now_ms(), code - EVDEV_OFFSET, down);
        xkb_state_update_key(state, code, down ? XKB_KEY_DOWN : XKB_KEY_UP);
        zwp_virtual_keyboard_v1_modifiers(keyboard, xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
                                          xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
                                          xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
                                          xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE));
        wl_display_roundtrip(client.display);
        say("ok");
    }
    return 0;
}
