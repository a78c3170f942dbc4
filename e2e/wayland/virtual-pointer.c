// Gives the compositor's seat a pointer: a headless compositor has no input
// devices, and its seat ignores cursor commands until a pointer exists. The
// pointer lives as long as this client; the harness moves and clicks through
// the compositor's own cursor commands.
#include "seat-client.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

int main(void) {
    struct seat_client client;
    seat_client_connect(&client, &zwlr_virtual_pointer_manager_v1_interface);
    zwlr_virtual_pointer_manager_v1_create_virtual_pointer(client.manager, client.seat);
    wl_display_roundtrip(client.display);
    say("ready");
    while (wl_display_dispatch(client.display) != -1) {
    }
    return 0;
}
