/*
 * Connects the pet window's web view to the host's CallRouter. The constructor hooks on_call to
 * the content manager's reply-capable script-message signal. Each message becomes text and gets a
 * CallOrigin, made of the window label and whether the view shows the window's page. The router
 * then answers asynchronously, as JSON or as an error. Until serve has supplied a router, every
 * call gets an error. deliver sends events the other way, by calling the page's dispatch function.
 */
#include "platform/linux/script_channel.hpp"

#include "channel/call_router.hpp"
#include "core/identity.hpp"
#include "platform/linux/pet_window.hpp"

#include <webkit2/webkit2.h>

#include <string>

namespace plumwick::linux_shell {

namespace {

// Must match the detail "::plumwick" in the signal name the constructor connects to.
constexpr const char* kHandlerName = "plumwick";


// The page calls `window.__plumwickHost.dispatch(name, payloadJson)` installed by its host module.
constexpr const char* kDispatch =
    "if (window.__plumwickHost) window.__plumwickHost.dispatch(name, payload);";

} // namespace


ScriptChannel::ScriptChannel(PetWindow& window) : window_(window) {
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(window_.web_view());
    g_signal_connect(content, "script-message-with-reply-received::plumwick", G_CALLBACK(&ScriptChannel::on_call),
                     this);
    // A null world name registers the handler in the page's default script world.
    webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandlerName, nullptr);
}

gboolean ScriptChannel::on_call(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                ScriptChannel* self) {
    std::string text;
    // A non-string message leaves `text` empty, and the router receives that.
    if (jsc_value_is_string(message)) {
        gchar* raw = jsc_value_to_string(message);
        text = raw;
        g_free(raw);
    }
    if (!self->router_) {
        webkit_script_message_reply_return_error_message(reply, "the host is starting");
        return TRUE;
    }
    const char* uri = webkit_web_view_get_uri(self->window_.web_view());
    // The second field is false when the view has no URI yet, or when is_page_uri rejects it for
    // this window's page.
    CallOrigin origin{self->window_.label(), uri != nullptr && is_page_uri(uri, self->window_.page())};
    // The reply and the script context stay alive until the call is answered,
    // which for a call run off the main loop is after this handler returned.
    webkit_script_message_reply_ref(reply);
    auto* context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)));
    // The callback may run after this handler returns, and each of its branches ends by dropping
    // the two references taken just above.
    self->router_->handle(origin, text, [reply, context](Result<Json> result) {
        if (result) {
            JSCValue* value = jsc_value_new_from_json(context, result->dump().c_str());
            webkit_script_message_reply_return_value(reply, value);
            g_object_unref(value);
        } else {
            webkit_script_message_reply_return_error_message(reply, result.error().message.c_str());
        }
        webkit_script_message_reply_unref(reply);
        g_object_unref(context);
    });
    // Returning TRUE tells WebKit that this handler owns the reply, which is answered here on
    // error or later by the router's callback.
    return TRUE;
}

ScriptChannel::~ScriptChannel() {
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(window_.web_view());
    // Removes every handler on the content manager whose user data is this object, so a message
    // arriving after destruction never reaches on_call.
    g_signal_handlers_disconnect_by_data(content, this);
}

void ScriptChannel::deliver(std::string_view event, const std::string& payload_json) {
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
    // The vardict keys bind to the parameter names `name` and `payload` that kDispatch reads, so
    // renaming one side breaks delivery.
    g_variant_builder_add(&arguments, "{sv}", "name", g_variant_new_string(std::string(event).c_str()));
    g_variant_builder_add(&arguments, "{sv}", "payload", g_variant_new_string(payload_json.c_str()));
    // Length -1 means kDispatch is NUL-terminated; with no world, source URI, cancellable or
    // callback, the call's result and errors are dropped.
    webkit_web_view_call_async_javascript_function(window_.web_view(), kDispatch, -1,
                                                   g_variant_builder_end(&arguments), nullptr, nullptr, nullptr,
                                                   nullptr, nullptr);
}

} // namespace plumwick::linux_shell
