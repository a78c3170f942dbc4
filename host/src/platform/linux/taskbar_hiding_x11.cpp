/*
 * Gives the taskbar-hiding loop an X11 view of the top-level windows through an XCB connection of
 * its own. XcbTopLevelWindows interns the atoms it needs once, when it is built. After that it
 * answers list, ownership, visibility and hint queries with one round trip each, and asks the
 * window manager for state changes with a client message. start_taskbar_hiding opens the
 * connection on a detached thread, hands the adapter to run_taskbar_hiding with a sleeping pause,
 * and disconnects once that call returns. The only failure it reports to its caller is being
 * unable to start the thread.
 */
#include "platform/linux/taskbar_hiding_x11.hpp"

#include "window/taskbar_hiding.hpp"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace plumwick::linux_shell {

namespace {

// XCB reports errors per request, so a window that disappears between two
// passes costs nothing but an empty answer (Xlib would call the process-wide
// error handler, which GDK owns).
class XcbTopLevelWindows final : public TopLevelWindows {
public:
    // The root is the first screen's root window taken from the setup data. Each atom costs one
    // blocking intern round trip, and a failed intern becomes XCB_ATOM_NONE.
    explicit XcbTopLevelWindows(xcb_connection_t* connection)
        : connection_(connection),
          root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root),
          client_list_(atom("_NET_CLIENT_LIST")),
          pid_(atom("_NET_WM_PID")),
          state_(atom("_NET_WM_STATE")),
          skip_taskbar_(atom("_NET_WM_STATE_SKIP_TASKBAR")),
          skip_pager_(atom("_NET_WM_STATE_SKIP_PAGER")) {}

    std::vector<Id> list() override {
        // A window manager lists the client windows it manages; without one
        // they are the root window's children.
        auto clients = property(root_, client_list_, XCB_ATOM_WINDOW);
        // _NET_CLIENT_LIST must come back as 32-bit WINDOW values. An absent, empty or mistyped
        // property falls through to the query-tree path below.
        if (!clients.empty()) return {clients.begin(), clients.end()};
        std::vector<Id> ids;
        // XCB allocates replies with malloc, so free releases them. A null reply, on error or a
        // closed connection, leaves ids empty.
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr), &free);
        if (tree) {
            xcb_window_t* children = xcb_query_tree_children(tree.get());
            ids.assign(children, children + xcb_query_tree_children_length(tree.get()));
        }
        return ids;
    }

    bool belongs_to_this_process(Id window) override {
        auto pid = property(xcb_window_t(window), pid_, XCB_ATOM_CARDINAL);
        // Only the first CARDINAL of _NET_WM_PID is compared with our pid, and a window without
        // the property counts as another process's.
        return !pid.empty() && pid.front() == static_cast<uint32_t>(getpid());
    }

    bool is_visible(Id window) override {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, xcb_window_t(window)),
                                            nullptr),
            &free);
        // VIEWABLE means the window and all its ancestors are mapped. An unmapped window, or one
        // whose attributes request failed (for example because it was destroyed), reads as hidden.
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    Hints hints(Id window) override {
        auto states = property(xcb_window_t(window), state_, XCB_ATOM_ATOM);
        // A missing _NET_WM_STATE gives an empty list, so both hints then read false.
        auto has = [&](xcb_atom_t a) { return std::find(states.begin(), states.end(), a) != states.end(); };
        return {has(skip_taskbar_), has(skip_pager_)};
    }

    void set_hints(Id window, Hints hints) override {
        // A mapped window's state belongs to the window manager: ask it.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = xcb_window_t(window);
        event.type = state_;
        // The slots are action, first state, second state and source indication. The action is
        // always add, so a false hint puts 0 in its slot and this call never removes a state the
        // window already has.
        event.data.data32[0] = 1; // add
        event.data.data32[1] = hints.skip_taskbar ? uint32_t(skip_taskbar_) : 0u;
        event.data.data32[2] = hints.skip_pager ? uint32_t(skip_pager_) : 0u;
        event.data.data32[3] = 1; // from a normal application
        // Propagate is off; the substructure masks on the root are what route the message to the
        // window manager selecting them there.
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        // Sending an event expects no reply, so the flush is what actually pushes the request out
        // of XCB's buffer now.
        xcb_flush(connection_);
    }

private:
    xcb_atom_t atom(const char* name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name),
                                  nullptr),
            &free);
        return reply ? reply->atom : XCB_ATOM_NONE;
    }

    // Reads up to 1024 32-bit units from offset 0 without deleting the property.
    std::vector<uint32_t> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
            xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, window, name, type, 0, 1024),
                                   nullptr),
            &free);
        // A type or format mismatch yields an empty list; for example, a _NET_WM_PID stored as a
        // STRING is treated as absent.
        if (!reply || reply->type != type || reply->format != 32) return {};
        auto* values = static_cast<uint32_t*>(xcb_get_property_value(reply.get()));
        // The value length is in bytes here, so dividing by 4 gives the value count: 12 bytes
        // yield 3 values.
        return {values, values + xcb_get_property_value_length(reply.get()) / 4};
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_atom_t client_list_, pid_, state_, skip_taskbar_, skip_pager_;
};

} // namespace

Status start_taskbar_hiding() {
    try {
        std::thread([] {
            // xcb_connect returns a connection object even on failure and reports the failure
            // through the error flag. That object still needs xcb_disconnect, hence the
            // unconditional call below.
            xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
            if (!xcb_connection_has_error(connection)) {
                XcbTopLevelWindows windows(connection);
                run_taskbar_hiding(windows,
                                   [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); });
            }
            xcb_disconnect(connection);
        }).detach();
    } catch (const std::system_error& e) {
        return Error{std::string("cannot start the taskbar-hiding thread: ") + e.what()};
    }
    return success();
}

} // namespace plumwick::linux_shell
