/*
 * Feeds window facts to a FullscreenWatch on X11 over a second xcb connection of its own. That
 * connection selects property and structure events on the root, the pet window and at most one
 * watched window; when its socket becomes readable in the GLib main loop, on_readable drains the
 * queued events, folds them into three flags and calls the watch once per flag. The watch then
 * asks back through active_window, role, facts, monitors and pet_frame, and moves the watched
 * window with watch. Objects must come from start, which creates the watch only after the source
 * it refers to.
 */
#include "platform/linux/fullscreen_source_x11.hpp"

#include "fullscreen/wm_state.hpp"

#include <gdk/gdk.h>
#include <glib-unix.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace plumwick::linux_shell {

namespace {

// xcb replies are malloc'd and freed by the caller, so each is held with std::free as its deleter;
// an empty pointer stands for a failed request.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Reply<T> owned(T* reply) { return Reply<T>(reply, &std::free); }

uint32_t intern(xcb_connection_t* connection, const char* name) {
    // only_if_exists is 0, so the server creates the atom if it is absent; a failed request gives
    // XCB_ATOM_NONE. Each call blocks for its reply.
    auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<uint32_t>(XCB_ATOM_NONE);
}

// A window property's raw answer, or nothing when the window is gone.
Reply<xcb_get_property_reply_t> property(xcb_connection_t* connection, uint32_t window, uint32_t name,
                                         uint32_t type, uint32_t longs = 64) {
    // Reads from offset 0 without deleting; longs counts 32-bit units, so the default 64 reads up
    // to 256 bytes and cuts longer values.
    return owned(xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, longs),
                                        nullptr));
}

std::span<const uint32_t> cardinals(const xcb_get_property_reply_t* reply) {
    // Only 32-bit items are read: a missing reply, another format, or a type other than the one
    // asked for yields an empty list. The span points into the reply, which must outlive it.
    if (!reply || reply->format != 32) return {};
    auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    // The value length is in bytes, hence the division by 4.
    return {data, static_cast<size_t>(xcb_get_property_value_length(reply)) / 4};
}

bool holds(std::span<const uint32_t> values, uint32_t wanted) {
    for (uint32_t value : values)
        if (value == wanted) return true;
    return false;
}

// Property changes bring _NET_ACTIVE_WINDOW and _NET_WM_STATE updates; structure events bring
// configure, map, unmap and destroy. Selections are kept per connection, so setting or clearing
// them never touches GDK's own.
constexpr uint32_t kWatchedEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

} // namespace

// Filled in this field order by the constructor's braced list; reordering one without the other
// swaps atoms.
struct X11FullscreenSource::Atoms {
    uint32_t supported, active, state, fullscreen, hidden, type, desktop, pid;
};

Result<std::unique_ptr<X11FullscreenSource>> X11FullscreenSource::start(Config config) {
    // A null display name means DISPLAY; xcb_connect returns an object even when it fails, so that
    // object is disconnected before the error is returned.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return Error{"cannot open a second X connection for the full-screen watch"};
    }
    auto source = std::unique_ptr<X11FullscreenSource>(new X11FullscreenSource(connection, std::move(config)));
    // The watch holds the source by reference, so it is made only once the source exists.
    source->watch_ = std::make_unique<FullscreenWatch>(*source, source->config_.on_change);
    return source;
}

// Eight atom round trips run here one after another, before any event is selected.
X11FullscreenSource::X11FullscreenSource(xcb_connection_t* connection, Config config)
    : connection_(connection),
      config_(std::move(config)),
      root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root),
      atoms_(new Atoms{intern(connection, "_NET_SUPPORTED"), intern(connection, "_NET_ACTIVE_WINDOW"),
                       intern(connection, "_NET_WM_STATE"), intern(connection, "_NET_WM_STATE_FULLSCREEN"),
                       intern(connection, "_NET_WM_STATE_HIDDEN"), intern(connection, "_NET_WM_WINDOW_TYPE"),
                       intern(connection, "_NET_WM_WINDOW_TYPE_DESKTOP"), intern(connection, "_NET_WM_PID")}) {
    // The root's property changes carry the active window; its geometry, the screen's.
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &kWatchedEvents);
    // Selects the pet window's events before the flush below, so both selections go out together.
    follow_pet_window();
    xcb_flush(connection_);
    // on_readable runs on the GLib main loop each time the connection's socket has data; the
    // source stays installed until the destructor removes it.
    fd_source_ = g_unix_fd_add(xcb_get_file_descriptor(connection_), G_IO_IN,
                               +[](int, GIOCondition, gpointer self) -> gboolean {
                                   static_cast<X11FullscreenSource*>(self)->on_readable();
                                   return G_SOURCE_CONTINUE;
                               },
                               this);
    // A change of monitors in GDK counts as a layout change for the watch.
    monitors_signal_ = g_signal_connect_swapped(gdk_screen_get_default(), "monitors-changed",
                                                G_CALLBACK(+[](X11FullscreenSource* self) {
                                                    self->watch_->layout_changed();
                                                }),
                                                this);
}

X11FullscreenSource::~X11FullscreenSource() {
    // The signal and the descriptor source are removed before the connection closes, so neither
    // callback can run on a closed connection.
    if (monitors_signal_) g_signal_handler_disconnect(gdk_screen_get_default(), monitors_signal_);
    if (fd_source_) g_source_remove(fd_source_);
    xcb_disconnect(connection_);
}

void X11FullscreenSource::follow_pet_window() {
    // A missing callback or an absent pet window reads as nullopt; nothing changes while the id
    // stays the same.
    auto pet = config_.pet_window ? config_.pet_window() : std::nullopt;
    if (pet == pet_) return;
    pet_ = pet;
    // Selecting on a new id lets a recreated pet window report its configure events too.
    if (pet_) xcb_change_window_attributes(connection_, *pet_, XCB_CW_EVENT_MASK, &kWatchedEvents);
}

void X11FullscreenSource::on_readable() {
    bool active = false, window = false, layout = false;
    // Drains everything queued without blocking, so one wake-up handles a whole burst.
    while (xcb_generic_event_t* raw = xcb_poll_for_event(connection_)) {
        auto event = owned(raw);
        // The high bit marks events sent by another client; masking it treats them like server
        // events. Any kind not handled below is dropped.
        const uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_PROPERTY_NOTIFY) {
            auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event.get());
            // A change to _NET_SUPPORTED may add or remove active-window support, so it counts as
            // an active-window change. pet_ and watched_ are optionals, and an empty one matches
            // no window.
            if (notify->window == root_ && (notify->atom == atoms_->active || notify->atom == atoms_->supported))
                active = true;
            else if (notify->window == watched_ && notify->atom == atoms_->state)
                window = true;
        } else if (kind == XCB_CONFIGURE_NOTIFY) {
            auto* notify = reinterpret_cast<xcb_configure_notify_event_t*>(event.get());
            // When the watched window is the pet window, one configure event sets both flags.
            if (notify->window == root_ || notify->window == pet_) layout = true;
            if (notify->window == watched_) window = true;
        } else if (kind == XCB_UNMAP_NOTIFY || kind == XCB_MAP_NOTIFY || kind == XCB_DESTROY_NOTIFY) {
            // The three share the layout of their first two fields.
            auto* notify = reinterpret_cast<xcb_unmap_notify_event_t*>(event.get());
            if (notify->window == watched_) window = true;
        }
    }
    // Events of no interest end here without counting a wake-up.
    if (!active && !window && !layout) return;
    ++wakeups_;
    // Runs before the watch is told, so role and pet_frame see the current pet window.
    follow_pet_window();
    // A burst of events costs one decision of each kind.
    if (active) watch_->active_window_changed();
    if (window) watch_->window_changed();
    if (layout) watch_->layout_changed();
    // Sends any requests the watch's handlers queued.
    xcb_flush(connection_);
}

bool X11FullscreenSource::names_active_window() {
    // Up to 1024 atoms of _NET_SUPPORTED are read; whether _NET_ACTIVE_WINDOW is among them tells
    // whether the window manager publishes the active window.
    auto reply = property(connection_, root_, atoms_->supported, XCB_ATOM_ATOM, 1024);
    return holds(cardinals(reply.get()), atoms_->active);
}

std::optional<WindowId> X11FullscreenSource::active_window() {
    auto values = property(connection_, root_, atoms_->active, XCB_ATOM_WINDOW, 1);
    auto ids = cardinals(values.get());
    // An unset property, or a window id of 0, means no active window.
    if (ids.empty() || ids[0] == XCB_WINDOW_NONE) return std::nullopt;
    return ids[0];
}

WindowRole X11FullscreenSource::role(WindowId window) {
    if (window == pet_) return WindowRole::ours;
    auto pid = property(connection_, window, atoms_->pid, XCB_ATOM_CARDINAL, 1);
    auto pids = cardinals(pid.get());
    // Any window carrying this process's pid counts as ours, not only the pet window.
    if (!pids.empty() && pids[0] == static_cast<uint32_t>(getpid())) return WindowRole::ours;
    auto types = property(connection_, window, atoms_->type, XCB_ATOM_ATOM);
    // A window with no type, or with no desktop type among its types, is an application.
    return holds(cardinals(types.get()), atoms_->desktop) ? WindowRole::desktop : WindowRole::application;
}

std::optional<DesktopRect> X11FullscreenSource::frame_of(WindowId window) {
    auto geometry = owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    // Geometry's own x and y are relative to the parent, often a frame, so the position comes from
    // translating (0,0) into root coordinates; the size is the inner size, without the border.
    auto origin = owned(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    // Both replies must arrive; a window destroyed in between gives nullopt.
    if (!geometry || !origin) return std::nullopt;
    return DesktopRect{origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

std::optional<WindowFacts> X11FullscreenSource::facts(WindowId window) {
    auto attributes = owned(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    auto frame = frame_of(window);
    if (!attributes || !frame) return std::nullopt;
    // Read with any type so the parser gets the type and format actually stored; without a reply,
    // state keeps WmState's defaults.
    auto raw = property(connection_, window, atoms_->state, XCB_GET_PROPERTY_TYPE_ANY);
    WmState state;
    if (raw) {
        auto* bytes = static_cast<const uint8_t*>(xcb_get_property_value(raw.get()));
        const auto length = static_cast<size_t>(xcb_get_property_value_length(raw.get()));
        state = wm_state_from_property(raw->type, raw->format, {bytes, length},
                                       {.fullscreen = atoms_->fullscreen, .hidden = atoms_->hidden});
    }
    // mapped means viewable: the window and all its ancestors are mapped.
    return WindowFacts{.fullscreen = state.fullscreen,
                       .hidden = state.hidden,
                       .mapped = attributes->map_state == XCB_MAP_STATE_VIEWABLE,
                       .frame = *frame};
}

std::vector<DesktopRect> X11FullscreenSource::monitors() {
    // GDK lists them in application pixels; the X server's coordinates are physical.
    std::vector<DesktopRect> list;
    GdkDisplay* display = gdk_display_get_default();
    // Example: a monitor GDK reports at (1920, 0), sized 1280 by 720 with scale 2, becomes (3840,
    // 0) sized 2560 by 1440.
    for (int index = 0, count = gdk_display_get_n_monitors(display); index < count; ++index) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, index);
        GdkRectangle area;
        gdk_monitor_get_geometry(monitor, &area);
        const int scale = gdk_monitor_get_scale_factor(monitor);
        list.push_back({area.x * scale, area.y * scale, area.width * scale, area.height * scale});
    }
    return list;
}

std::optional<DesktopRect> X11FullscreenSource::pet_frame() {
    // Refreshed first so a recreated pet window is measured, not the old id.
    follow_pet_window();
    return pet_ ? frame_of(*pet_) : std::nullopt;
}

void X11FullscreenSource::watch(std::optional<WindowId> window) {
    // Watching the same window again, or nothing again, changes no selection.
    if (window == watched_) return;
    constexpr uint32_t kNone = 0;
    // Clears this connection's selection on the old window, so its events stop arriving.
    if (watched_) xcb_change_window_attributes(connection_, *watched_, XCB_CW_EVENT_MASK, &kNone);
    watched_ = window;
    if (watched_) xcb_change_window_attributes(connection_, *watched_, XCB_CW_EVENT_MASK, &kWatchedEvents);
    // Flushed at once so the new selection takes effect before the next event.
    xcb_flush(connection_);
}

} // namespace plumwick::linux_shell
