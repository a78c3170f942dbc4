/*
 * Publishes the tray icon as a StatusNotifierItem object on the session bus and keeps it
 * registered with whichever process owns the watcher name. export_on registers the object and then
 * watches that name. Each time the name gains an owner, register_with_watcher sends an
 * asynchronous registration and reports through on_hosted whether the watcher accepted it; losing
 * the owner reports false. Activate, SecondaryActivate and ContextMenu calls become calls to the
 * callbacks given at construction. Properties come from the stored tooltip and menu path, and the
 * pixmaps are converted from the application icon list on every read. The destructor cancels
 * pending calls before dropping the watch and the registration.
 */
#include "platform/linux/tray_status_notifier.hpp"

#include "core/identity.hpp"
#include "platform/linux/app_icon.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>

#include <string>

namespace plumwick::linux_shell {

namespace {

constexpr const char* kInterface = "org.kde.StatusNotifierItem";
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";

// Parsed once in export_on. GDBus checks incoming calls and property reads against it before the
// handlers run.
constexpr const char* kIntrospection = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu">
      <arg name="x" type="i" direction="in"/>
      <arg name="y" type="i" direction="in"/>
    </method>
    <method name="Activate">
      <arg name="x" type="i" direction="in"/>
      <arg name="y" type="i" direction="in"/>
    </method>
    <method name="SecondaryActivate">
      <arg name="x" type="i" direction="in"/>
      <arg name="y" type="i" direction="in"/>
    </method>
    <method name="Scroll">
      <arg name="delta" type="i" direction="in"/>
      <arg name="orientation" type="s" direction="in"/>
    </method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus">
      <arg name="status" type="s"/>
    </signal>
  </interface>
</node>)xml";

// Returns a floating, empty pixmap array for the overlay, attention and tooltip icon slots.
GVariant* no_pixmaps() { return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0); }

// The application icon in every size, as the protocol wants it: ARGB32
// pixels in network byte order, rows without padding.
GVariant* icon_pixmaps() {
    GVariantBuilder pixmaps;
    g_variant_builder_init(&pixmaps, G_VARIANT_TYPE("a(iiay)"));
    // Each icon in the list becomes one (width, height, bytes) entry.
    for (GList* entry = app_icon_list(); entry; entry = entry->next) {
        GdkPixbuf* pixbuf = GDK_PIXBUF(entry->data);
        const int width = gdk_pixbuf_get_width(pixbuf);
        const int height = gdk_pixbuf_get_height(pixbuf);
        const int channels = gdk_pixbuf_get_n_channels(pixbuf);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
        const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
        // The output has no row padding and is always width * height * 4 bytes, whatever the
        // source stride. A 16x16 icon gives 1024 bytes.
        auto* argb = static_cast<guchar*>(g_malloc(static_cast<gsize>(width) * height * 4));
        guchar* out = argb;
        for (int y = 0; y < height; ++y) {
            // Each row starts at its stride offset, because a pixbuf may pad its rows.
            const guchar* in = pixels + static_cast<ptrdiff_t>(y) * stride;
            // Source pixels are R, G, B and an optional A; each is written as A, R, G, B, with
            // alpha 0xff when the source has none.
            for (int x = 0; x < width; ++x, in += channels) {
                *out++ = alpha ? in[3] : 0xff;
                *out++ = in[0];
                *out++ = in[1];
                *out++ = in[2];
            }
        }
        // The variant adopts the buffer without copying it and frees it with g_free when it is
        // released. TRUE is correct here because any byte string is in normal form.
        GVariant* bytes =
            g_variant_new_from_data(G_VARIANT_TYPE_BYTESTRING, argb, static_cast<gsize>(width) * height * 4, TRUE,
                                    g_free, argb);
        g_variant_builder_add(&pixmaps, "(ii@ay)", width, height, bytes);
    }
    return g_variant_builder_end(&pixmaps);
}

} // namespace

// The one cancellable is shared by every registration call, so the destructor can stop them all at
// once.
StatusNotifierItem::StatusNotifierItem(std::string_view tooltip, const char* menu_path, Callbacks callbacks)
    : tooltip_(tooltip), menu_path_(menu_path), callbacks_(std::move(callbacks)), cancellable_(g_cancellable_new()) {}

StatusNotifierItem::~StatusNotifierItem() {
    // Cancelling first makes a registration reply that is still due finish with CANCELLED. Its
    // callback returns without touching this object.
    g_cancellable_cancel(cancellable_);
    g_object_unref(cancellable_);
    // Unwatching stops further appeared and vanished callbacks, which also point at this object.
    if (watch_) g_bus_unwatch_name(watch_);
    if (connection_ && registration_) g_dbus_connection_unregister_object(connection_, registration_);
    if (connection_) g_object_unref(connection_);
}

Status StatusNotifierItem::export_on(GDBusConnection* connection) {
    static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    static const GDBusInterfaceVTable vtable{&StatusNotifierItem::on_method_call,
                                             &StatusNotifierItem::on_get_property, nullptr, {}};
    GError* error = nullptr;
    registration_ = g_dbus_connection_register_object(connection, kObjectPath,
                                                      g_dbus_node_info_lookup_interface(node, kInterface), &vtable,
                                                      this, nullptr, &error);
    if (!registration_) {
        Error failure{std::string("cannot export the tray item: ") + error->message};
        g_error_free(error);
        return failure;
    }
    // Taken only on success and released in the destructor.
    connection_ = G_DBUS_CONNECTION(g_object_ref(connection));

    // Called once at once with the present state, then on every change, so a
    // watcher that starts (or restarts) later gets the item too.
    watch_ = g_bus_watch_name_on_connection(
        connection_, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
        +[](GDBusConnection*, const gchar*, const gchar*, gpointer self) {
            // Every new owner, such as a panel starting or a watcher restarting, gets a fresh
            // registration.
            static_cast<StatusNotifierItem*>(self)->register_with_watcher();
        },
        +[](GDBusConnection*, const gchar*, gpointer self) {
            // When no process owns the watcher name, nothing can show the item, so it reports
            // itself as not hosted.
            static_cast<StatusNotifierItem*>(self)->callbacks_.on_hosted(false);
        },
        this, nullptr);
    return success();
}

bool StatusNotifierItem::watcher_running() const {
    // A blocking NameHasOwner query with a 2000 ms timeout. A failed or timed-out call counts as
    // no watcher.
    GVariant* reply = g_dbus_connection_call_sync(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner",
                                                  g_variant_new("(s)", kWatcherName), G_VARIANT_TYPE("(b)"),
                                                  G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    if (!reply) return false;
    gboolean running = FALSE;
    g_variant_get(reply, "(b)", &running);
    g_variant_unref(reply);
    return running;
}

void StatusNotifierItem::register_with_watcher() {
    // The unique name is a bus name the watcher can reach the item under at
    // the standard object path.
    g_dbus_connection_call(
        connection_, kWatcherName, kWatcherPath, kWatcherName, "RegisterStatusNotifierItem",
        g_variant_new("(s)", g_dbus_connection_get_unique_name(connection_)), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
        cancellable_,
        +[](GObject* source, GAsyncResult* result, gpointer self) {
            GError* error = nullptr;
            GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
            // Cancellation happens only in the destructor, when self may be gone, so this case
            // returns before using it.
            if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
                g_error_free(error);
                return;
            }
            // A reply means the watcher accepted the item. An error reply, such as a watcher
            // refusing it, reports not hosted.
            static_cast<StatusNotifierItem*>(self)->callbacks_.on_hosted(reply != nullptr);
            if (reply) g_variant_unref(reply);
            if (error) g_error_free(error);
        },
        this);
}

void StatusNotifierItem::on_method_call(GDBusConnection*, const char*, const char*, const char*, const char* method,
                                        GVariant*, GDBusMethodInvocation* invocation, void* data) {
    auto* self = static_cast<StatusNotifierItem*>(data);
    const std::string_view name(method);
    // Every call gets an empty reply first, Scroll included, which has no other effect; the
    // callbacks run after the reply.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    // The panel turns a left click into Activate and a middle click into
    // SecondaryActivate; both reach the icon handler as button releases.
    if (name == "Activate")
        self->callbacks_.on_icon_event({TrayIconEventKind::click, TrayMouseButton::left, TrayButtonState::up});
    else if (name == "SecondaryActivate")
        self->callbacks_.on_icon_event({TrayIconEventKind::click, TrayMouseButton::middle, TrayButtonState::up});
    else if (name == "ContextMenu")
        self->callbacks_.on_context_menu();
}

GVariant* StatusNotifierItem::on_get_property(GDBusConnection*, const char*, const char*, const char*,
                                              const char* property, GError** error, void* data) {
    auto* self = static_cast<StatusNotifierItem*>(data);
    const std::string_view name(property);
    if (name == "Category") return g_variant_new_string("ApplicationStatus");
    // The identifier is copied into a std::string to get a null-terminated string.
    if (name == "Id") return g_variant_new_string(std::string(identity::kIdentifier).c_str());
    // The title and the tooltip text both come from tooltip_.
    if (name == "Title") return g_variant_new_string(self->tooltip_.c_str());
    if (name == "Status") return g_variant_new_string("Active");
    if (name == "WindowId") return g_variant_new_int32(0);
    if (name == "IconPixmap") return icon_pixmaps();
    if (name == "OverlayIconPixmap" || name == "AttentionIconPixmap") return no_pixmaps();
    // Every name-based icon field is empty, so IconPixmap is the only icon the item offers.
    if (name == "IconThemePath" || name == "IconName" || name == "OverlayIconName" || name == "AttentionIconName" ||
        name == "AttentionMovieName")
        return g_variant_new_string("");
    // The fields are icon name, icon pixmaps, title and description; only the title carries text.
    if (name == "ToolTip") return g_variant_new("(s@a(iiay)ss)", "", no_pixmaps(), self->tooltip_.c_str(), "");
    // ItemIsMenu is false, so clicks arrive as Activate. The menu itself is published at
    // menu_path_.
    if (name == "ItemIsMenu") return g_variant_new_boolean(FALSE);
    if (name == "Menu") return g_variant_new_object_path(self->menu_path_.c_str());
    // Any name not matched above sets UnknownProperty and returns null.
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "unknown property %s", property);
    return nullptr;
}

} // namespace plumwick::linux_shell
