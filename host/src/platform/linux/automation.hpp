#pragma once

#include <functional>

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;

namespace plumwick::linux_shell {

// Test builds let WebDriver attach to the pet window; the shipped build
// compiles the file that does nothing.
void allow_automation(WebKitWebContext* context, std::function<WebKitWebView*()> pet_view);

// Whether web views are created under automation control.
bool automation_controls_views();

// Whether the page's console messages go to the standard output, so that
// tests can read what the page logged.
bool page_console_to_stdout();

} // namespace plumwick::linux_shell
