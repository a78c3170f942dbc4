/*
 * Serves the plumwick scheme in WebKitGTK: each request's URI, with the embedded page and files,
 * goes to answer_page_request, whose status, content type and body become the response. The scheme
 * is registered as secure and CORS-enabled.
 */
#include "platform/linux/page_scheme.hpp"

#include "page/page_request.hpp"

#include <webkit2/webkit2.h>

#include <string>

namespace plumwick::linux_shell {

namespace {

constexpr const char* kScheme = "plumwick";

void finish_with(WebKitURISchemeRequest* request, PageAnswer answer) {
    std::string body = std::move(answer.body);
    const std::string content_type(answer.content_type);
    const auto length = gint64(body.size());
    // The body moves onto the heap so the GBytes points at its characters without a copy; the free
    // func deletes the string once the bytes are released.
    auto* owned = new std::string(std::move(body));
    GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                               [](gpointer data) { delete static_cast<std::string*>(data); }, owned);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
    webkit_uri_scheme_response_set_status(response, answer.status, nullptr);
    webkit_uri_scheme_response_set_content_type(response, content_type.c_str());
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

} // namespace

void register_page_scheme(WebKitWebContext* context, const EmbeddedFiles& files) {
    webkit_web_context_register_uri_scheme(
        context, kScheme,
        [](WebKitURISchemeRequest* request, gpointer data) {
            const auto* files = static_cast<const EmbeddedFiles*>(data);
            const char* uri = webkit_uri_scheme_request_get_uri(request);
            finish_with(request, answer_page_request(uri ? uri : "", embedded_page(), *files));
        },
        const_cast<EmbeddedFiles*>(&files), nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
}

} // namespace plumwick::linux_shell
