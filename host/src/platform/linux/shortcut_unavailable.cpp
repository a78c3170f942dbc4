/*
 * Prints to standard error that the shortcut, shown by its text under the product name, cannot be
 * registered on this desktop. It then returns success without keeping the handler, so that handler
 * is never called.
 */
#include "platform/linux/shortcut_unavailable.hpp"

#include "core/identity.hpp"

#include <cstdio>
#include <string>

namespace plumwick::linux_shell {

Status UnavailableGlobalShortcuts::register_shortcut(const Shortcut& shortcut, std::function<void(ShortcutState)>) {
    std::fprintf(stderr, "%s: the shortcut %s is unavailable on this desktop; the tray's show/hide still works\n",
                 std::string(identity::kProductName).c_str(), shortcut_text(shortcut).c_str());
    return success();
}

} // namespace plumwick::linux_shell
