/*
 * Lets WebDriver sessions attach in test builds: automation is allowed on the context, each new
 * session gets the product's application info, and a session's request for a web view is answered
 * with the existing pet view from the supplied callback.
 */
#include "platform/linux/automation.hpp"

#include "core/identity.hpp"

#include <webkit2/webkit2.h>

#include <string>

namespace plumwick::linux_shell {

void allow_automation(WebKitWebContext* context, std::function<WebKitWebView*()> pet_view) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    auto* view_source = new std::function<WebKitWebView*()>(std::move(pet_view)); // lives as long as the process
    // The + turns each captureless lambda into a plain function pointer, as G_CALLBACK needs; the
    // last argument of g_signal_connect arrives as the handler's final parameter.
    g_signal_connect(context, "automation-started",
                     G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session,
                                    std::function<WebKitWebView*()>* source) {
                         WebKitApplicationInfo* info = webkit_application_info_new();
                         webkit_application_info_set_name(info, std::string(identity::kProductName).c_str());
                         // The reported version is written out here, not read from identity.
                         webkit_application_info_set_version(info, 0, 8, 6);
                         webkit_automation_session_set_application_info(session, info);
                         webkit_application_info_unref(info);
                         // A session drives the existing pet window instead of opening a new one.
                         g_signal_connect(session, "create-web-view",
                                          G_CALLBACK(+[](WebKitAutomationSession*,
                                                         std::function<WebKitWebView*()>* source) {
                                              // Every session connects its own handler, all
                                              // sharing the one heap callback, so each session
                                              // gets the same pet view.
                                              return (*source)();
                                          }),
                                          source);
                     }),
                     view_source);
}

// True here, so views are created under automation control and a session can drive the pet view.
bool automation_controls_views() { return true; }

bool page_console_to_stdout() { return true; }

} // namespace plumwick::linux_shell
