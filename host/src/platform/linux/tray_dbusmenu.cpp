/*
 * Serves the fixed tray menu to panels over the D-Bus menu interface, building every answer from
 * the item span it borrows. export_on registers the object using an introspection node and vtable
 * built once per process. on_method_call then dispatches by method name: layouts and property sets
 * are built recursively through children, item and properties. Click events are answered before
 * choose_after_reply runs the choice callback after a bus flush. Protocol ids are list positions
 * plus one, and a submenu's children are found by matching each item's parent string, so the span
 * given to the constructor must stay valid as long as the export lives.
 */
#include "platform/linux/tray_dbusmenu.hpp"

#include <gio/gio.h>

#include <memory>
#include <string>
#include <vector>

namespace plumwick::linux_shell {

namespace {

constexpr const char* kInterface = "com.canonical.dbusmenu";

// GDBus checks incoming calls and their argument signatures against this description before the
// vtable handlers see them.
constexpr const char* kIntrospection = R"xml(<node>
  <interface name="com.canonical.dbusmenu">
    <property name="Version" type="u" access="read"/>
    <property name="TextDirection" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconThemePath" type="as" access="read"/>
    <method name="GetLayout">
      <arg type="i" name="parentId" direction="in"/>
      <arg type="i" name="recursionDepth" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="u" name="revision" direction="out"/>
      <arg type="(ia{sv}av)" name="layout" direction="out"/>
    </method>
    <method name="GetGroupProperties">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="a(ia{sv})" name="properties" direction="out"/>
    </method>
    <method name="GetProperty">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="name" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="Event">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="eventId" direction="in"/>
      <arg type="v" name="data" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
    <method name="EventGroup">
      <arg type="a(isvu)" name="events" direction="in"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <method name="AboutToShow">
      <arg type="i" name="id" direction="in"/>
      <arg type="b" name="needUpdate" direction="out"/>
    </method>
    <method name="AboutToShowGroup">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="ai" name="updatesNeeded" direction="out"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <signal name="ItemsPropertiesUpdated">
      <arg type="a(ia{sv})" name="updatedProps"/>
      <arg type="a(ias)" name="removedProps"/>
    </signal>
    <signal name="LayoutUpdated">
      <arg type="u" name="revision"/>
      <arg type="i" name="parent"/>
    </signal>
    <signal name="ItemActivationRequested">
      <arg type="i" name="id"/>
      <arg type="u" name="timestamp"/>
    </signal>
  </interface>
</node>)xml";

// The menu never changes, so its layout keeps its first revision.
constexpr guint32 kRevision = 1;

// A null or empty name list means every property. Otherwise the name must appear exactly:
// ["label"] keeps only label.
bool wanted(GVariant* names, const char* name) {
    if (!names || g_variant_n_children(names) == 0) return true;
    GVariantIter iter;
    g_variant_iter_init(&iter, names);
    const char* candidate;
    // "&s" borrows each string from the variant, so nothing is freed inside the loop.
    while (g_variant_iter_next(&iter, "&s", &candidate))
        if (g_str_equal(candidate, name)) return true;
    return false;
}

void return_unknown_id(GDBusMethodInvocation* invocation, int id) {
    g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                                          "no menu item with id %d", id);
}

// Carries a copy of the chosen item's id, so it does not depend on the span after the click. It
// points at the export's on_choice_ rather than holding a copy of the callback.
struct PendingChoice {
    std::string id;
    std::function<void(std::string_view)>* on_choice;
};

} // namespace

DbusMenuExport::DbusMenuExport(std::span<const TrayMenuItem> items, std::function<void(std::string_view)> on_choice)
    : items_(items), on_choice_(std::move(on_choice)) {}

// Unregisters only when a registration succeeded. The connection reference exists only after a
// successful export.
DbusMenuExport::~DbusMenuExport() {
    if (connection_ && registration_) g_dbus_connection_unregister_object(connection_, registration_);
    if (connection_) g_object_unref(connection_);
}

Status DbusMenuExport::export_on(GDBusConnection* connection) {
    // Built on first use and kept for the life of the process. The vtable's set_property slot is
    // null, so no property can be written.
    static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    static const GDBusInterfaceVTable vtable{&DbusMenuExport::on_method_call, &DbusMenuExport::on_get_property,
                                             nullptr, {}};
    GError* error = nullptr;
    // this becomes the user data for both handlers. No free function is given, so the destructor's
    // unregister is what detaches the object.
    registration_ = g_dbus_connection_register_object(connection, kObjectPath,
                                                      g_dbus_node_info_lookup_interface(node, kInterface), &vtable,
                                                      this, nullptr, &error);
    if (!registration_) {
        // The message is copied into the Error before the GError is freed.
        Error failure{std::string("cannot export the tray menu: ") + error->message};
        g_error_free(error);
        return failure;
    }
    // Taken only on success; the destructor drops this reference.
    connection_ = G_DBUS_CONNECTION(g_object_ref(connection));
    return success();
}

std::vector<int> DbusMenuExport::children(int id) const {
    // Callers pass 0 or an id already checked with item. The root's key is the empty string, so
    // top-level items are those with an empty parent.
    const std::string_view parent = id == 0 ? std::string_view{} : item(id)->id;
    std::vector<int> ids;
    for (size_t k = 0; k < items_.size(); ++k)
        if (items_[k].parent == parent) ids.push_back(static_cast<int>(k + 1));
    return ids;
}

const TrayMenuItem* DbusMenuExport::item(int id) const {
    // Valid ids run from 1 to size. With three items, 0, 4 and -1 all give null.
    if (id < 1 || static_cast<size_t>(id) > items_.size()) return nullptr;
    return &items_[static_cast<size_t>(id - 1)];
}

GVariant* DbusMenuExport::properties(int id, GVariant* names) const {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
    // The values arrive floating. One that is not wanted is sunk and then released, so it does not
    // leak.
    auto add = [&](const char* name, GVariant* value) {
        if (wanted(names, name))
            g_variant_builder_add(&builder, "{sv}", name, value);
        else
            g_variant_unref(g_variant_ref_sink(value));
    };
    if (id == 0) {
        add("children-display", g_variant_new_string("submenu"));
    } else if (const TrayMenuItem* entry = item(id)) {
        add("type", g_variant_new_string("standard"));
        // The label is a string_view that may not end in a null, so it is copied by length and the
        // variant takes the copy.
        add("label", g_variant_new_take_string(g_strndup(entry->label.data(), entry->label.size())));
        add("enabled", g_variant_new_boolean(entry->enabled));
        add("visible", g_variant_new_boolean(TRUE));
        // Only items that have children announce a submenu, such as item a in the example above.
        if (!children(id).empty()) add("children-display", g_variant_new_string("submenu"));
    }
    return g_variant_builder_end(&builder);
}

// Each level builds (id, properties, children) and passes depth - 1 down. Depth 1 returns the item
// with its direct children, each carrying an empty child list. Depth -1 never reaches 0, so it
// walks the whole tree.
GVariant* DbusMenuExport::layout(int id, int depth, GVariant* names) const {
    GVariantBuilder children;
    g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
    // A negative depth asks for the whole tree.
    if (depth != 0)
        for (int child : this->children(id)) g_variant_builder_add(&children, "v", layout(child, depth - 1, names));
    // "@a{sv}" consumes the floating dictionary from properties, and &children ends that builder.
    return g_variant_new("(i@a{sv}av)", id, properties(id, names), &children);
}

// Unknown ids, id 0 and disabled items do nothing. Otherwise the copied id waits on the heap until
// the flush completes, whatever its outcome.
void DbusMenuExport::choose_after_reply(int id, GDBusConnection* connection) {
    const TrayMenuItem* chosen = item(id);
    if (!chosen || !chosen->enabled) return;
    auto* pending = new PendingChoice{std::string(chosen->id), &on_choice_};
    g_dbus_connection_flush(connection, nullptr,
                            +[](GObject*, GAsyncResult*, gpointer data) {
                                // The callback owns the PendingChoice and frees it once the choice
                                // has run.
                                std::unique_ptr<PendingChoice> choice(static_cast<PendingChoice*>(data));
                                (*choice->on_choice)(choice->id);
                            },
                            pending);
}

void DbusMenuExport::on_method_call(GDBusConnection* connection, const char*, const char*, const char*,
                                    const char* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                                    void* data) {
    auto* self = static_cast<DbusMenuExport*>(data);
    const std::string_view name(method);

    if (name == "GetLayout") {
        gint32 parent, depth;
        GVariant* names;
        // "@as" hands over a reference to names that this code must drop. The unref below does so
        // after layout has finished reading it.
        g_variant_get(parameters, "(ii@as)", &parent, &depth, &names);
        // Parent 0 is the root; any other parent must name an item, or an InvalidArgs error is
        // returned.
        if (parent == 0 || self->item(parent))
            g_dbus_method_invocation_return_value(invocation,
                                                  g_variant_new("(u@(ia{sv}av))", kRevision,
                                                                self->layout(parent, depth, names)));
        else
            return_unknown_id(invocation, parent);
        g_variant_unref(names);
    } else if (name == "GetGroupProperties") {
        GVariant* ids;
        GVariant* names;
        g_variant_get(parameters, "(@ai@as)", &ids, &names);
        GVariantBuilder result;
        g_variant_builder_init(&result, G_VARIANT_TYPE("a(ia{sv})"));
        const size_t count = g_variant_n_children(ids);
        auto add = [&](int id) {
            // Unknown ids are skipped silently rather than reported.
            if (id == 0 || self->item(id))
                g_variant_builder_add(&result, "(i@a{sv})", id, self->properties(id, names));
        };
        // An empty id list asks for every node, 0 through size. With three items, ids 0, 1, 2 and
        // 3 come back.
        if (count == 0)
            for (size_t k = 0; k <= self->items_.size(); ++k) add(static_cast<int>(k));
        for (size_t k = 0; k < count; ++k) {
            gint32 id;
            g_variant_get_child(ids, k, "i", &id);
            add(id);
        }
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(a(ia{sv}))", &result));
        g_variant_unref(ids);
        g_variant_unref(names);
    } else if (name == "GetProperty") {
        gint32 id;
        const char* property;
        g_variant_get(parameters, "(i&s)", &id, &property);
        // properties returns a floating dictionary; sinking it lets this code hold it across the
        // lookup and release it afterwards. With no name filter, every property is present, so
        // GetProperty(1, "label") finds the label, while the root has only children-display.
        GVariant* all = g_variant_ref_sink(self->properties(id, nullptr));
        GVariant* value = (id == 0 || self->item(id)) ? g_variant_lookup_value(all, property, nullptr) : nullptr;
        if (value) {
            // "(v)" takes its own reference, so the reference returned by the lookup is dropped
            // here.
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
            g_variant_unref(value);
        } else {
            g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                                                  "menu item %d has no property %s", id, property);
        }
        g_variant_unref(all);
    } else if (name == "Event") {
        gint32 id;
        const char* event;
        // The event data and timestamp are skipped with null pointers. The event name is borrowed
        // from parameters.
        g_variant_get(parameters, "(i&svu)", &id, &event, nullptr, nullptr);
        // Id 0 is accepted, but choose_after_reply finds no item for it, so a click on the root
        // does nothing.
        if (id != 0 && !self->item(id)) return return_unknown_id(invocation, id);
        g_dbus_method_invocation_return_value(invocation, nullptr);
        // The reply goes out before the choice runs, and choose_after_reply further waits for a
        // flush.
        if (g_str_equal(event, "clicked")) self->choose_after_reply(id, connection);
    } else if (name == "EventGroup") {
        GVariant* events;
        g_variant_get(parameters, "(@a(isvu))", &events);
        GVariantBuilder errors;
        g_variant_builder_init(&errors, G_VARIANT_TYPE("ai"));
        std::vector<int> clicked;
        GVariantIter iter;
        g_variant_iter_init(&iter, events);
        gint32 id;
        const char* event;
        // Bad ids go into idErrors while the other events are still handled. With three items,
        // clicks on ids 2 and 9 report [9] and choose item 2 after the reply.
        while (g_variant_iter_next(&iter, "(i&svu)", &id, &event, nullptr, nullptr)) {
            if (id != 0 && !self->item(id))
                g_variant_builder_add(&errors, "i", id);
            else if (g_str_equal(event, "clicked"))
                clicked.push_back(id);
        }
        g_variant_unref(events);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(ai)", &errors));
        for (int chosen : clicked) self->choose_after_reply(chosen, connection);
    } else if (name == "AboutToShow") {
        // The layout is fixed, so no update is ever needed.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
    } else if (name == "AboutToShowGroup") {
        // Nothing needs updating and no id is reported as an error, so both arrays are empty.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(@ai@ai)",
                                                                        g_variant_new_array(G_VARIANT_TYPE_INT32,
                                                                                            nullptr, 0),
                                                                        g_variant_new_array(G_VARIANT_TYPE_INT32,
                                                                                            nullptr, 0)));
    } else {
        // Any method name not handled above gets UnknownMethod.
        g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                              "unknown method %s", method);
    }
}

GVariant* DbusMenuExport::on_get_property(GDBusConnection*, const char*, const char*, const char*,
                                          const char* property, GError** error, void*) {
    const std::string_view name(property);
    // These are fixed values: version 3, left-to-right text, normal status and an empty icon theme
    // path list. Any other name sets UnknownProperty.
    if (name == "Version") return g_variant_new_uint32(3);
    if (name == "TextDirection") return g_variant_new_string("ltr");
    if (name == "Status") return g_variant_new_string("normal");
    if (name == "IconThemePath") return g_variant_new_strv(nullptr, 0);
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "unknown property %s", property);
    return nullptr;
}

} // namespace plumwick::linux_shell
