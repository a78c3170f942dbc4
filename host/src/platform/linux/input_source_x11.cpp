#include "platform/linux/input_source_x11.hpp"

#include "core/application.hpp"
#include "core/identity.hpp"
#include "input/input_monitor_clock.hpp"
#include "input/input_monitor_keys.hpp"

#include <pthread.h>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace plumwick::linux_shell {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> take(T* reply) {
    return Reply<T>(reply, &std::free);
}

// Which keycodes carry the watched keys, from the server's keyboard description.
Result<std::array<KeycodeSet, 256>> read_keycodes(xcb_connection_t* connection) {
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return Error{"the X server has no keyboard extension (XKB)"};
    const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context) return Error{"cannot create a keyboard context"};
    xkb_keymap* keymap =
        device == -1 ? nullptr : xkb_x11_keymap_new_from_device(context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_context_unref(context);
    if (!keymap) return Error{"cannot read the keyboard description from the X server"};
    auto keycodes = keycodes_by_virtual_key(keymap);
    xkb_keymap_unref(keymap);
    return keycodes;
}

} // namespace

XcbInputSource::XcbInputSource(xcb_connection_t* connection, uint32_t root,
                               const std::array<KeycodeSet, 256>& keycodes)
    : connection_(connection), root_(root), keycodes_(keycodes) {}

XcbInputSource::~XcbInputSource() { xcb_disconnect(connection_); }

Result<std::unique_ptr<XcbInputSource>> XcbInputSource::connect() {
    int screen_number = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen_number);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return Error{"the input monitor cannot open the X display"};
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen_number && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(connection);
        return Error{"the X display has no screen " + std::to_string(screen_number)};
    }
    auto keycodes = read_keycodes(connection);
    if (!keycodes) {
        xcb_disconnect(connection);
        return keycodes.error();
    }
    return std::unique_ptr<XcbInputSource>(new XcbInputSource(connection, screens.data->root, *keycodes));
}

InputSource::Snapshot XcbInputSource::snapshot() {
    // Both requests go out before either answer is awaited: one round trip.
    auto keymap_cookie = xcb_query_keymap(connection_);
    auto pointer_cookie = xcb_query_pointer(connection_, root_);
    xcb_generic_error_t* keymap_error = nullptr;
    xcb_generic_error_t* pointer_error = nullptr;
    auto keymap = take(xcb_query_keymap_reply(connection_, keymap_cookie, &keymap_error));
    auto pointer = take(xcb_query_pointer_reply(connection_, pointer_cookie, &pointer_error));
    std::free(keymap_error);
    std::free(pointer_error);
    if (xcb_connection_has_error(connection_)) return Snapshot::lost;

    if (keymap) {
        KeycodeSet pressed;
        for (size_t byte = 0; byte < 32; ++byte)
            for (size_t bit = 0; bit < 8; ++bit)
                if (keymap->keys[byte] & (1u << bit)) pressed.set(byte * 8 + bit);
        pressed_ = pressed;
    }
    if (pointer) {
        buttons_ = pointer->mask;
        pointer_ = Position{pointer->root_x, pointer->root_y};
    } else {
        pointer_.reset();
    }
    return Snapshot::taken;
}

bool XcbInputSource::is_down(uint8_t virtual_key) {
    switch (virtual_key) {
    case watched_keys::kLeftButton:
        return buttons_ & XCB_BUTTON_MASK_1;
    case watched_keys::kRightButton:
        return buttons_ & XCB_BUTTON_MASK_3;
    default:
        return (keycodes_[virtual_key] & pressed_).any();
    }
}

std::optional<Position> XcbInputSource::pointer() { return pointer_; }

Result<std::unique_ptr<InputMonitorThread>> start_input_monitor(Application& app, InputMonitor::Shared shared) {
    auto source = XcbInputSource::connect();
    if (!source) return source.error();
    auto thread = InputMonitorThread::start({
        .app = app,
        .shared = shared,
        .source = std::move(source).value(),
        .clock = std::make_unique<SystemMonitorClock>(),
        .source_lost =
            [&app] {
                std::fprintf(stderr, "%s: fatal: lost the connection to the X display\n",
                             std::string(identity::kProductName).c_str());
                if (!app.request_exit(1)) app.exit_now(1);
            },
    });
    // Named so that it can be told apart in top, ps and the idle benchmark.
    if (thread) pthread_setname_np(thread.value()->native_handle(), "input-monitor");
    return thread;
}

} // namespace plumwick::linux_shell
