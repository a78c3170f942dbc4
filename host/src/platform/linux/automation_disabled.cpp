/*
 * Stubs for the shipped build: no automation is allowed and both queries answer false, so views
 * are not under automation control and console messages stay off standard output.
 */
#include "platform/linux/automation.hpp"

namespace plumwick::linux_shell {

void allow_automation(WebKitWebContext*, std::function<WebKitWebView*()>) {}

bool automation_controls_views() { return false; }

bool page_console_to_stdout() { return false; }

} // namespace plumwick::linux_shell
