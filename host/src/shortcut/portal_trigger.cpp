/*
 * Builds strings the desktop portal needs: a shortcut's preferred trigger, and the object path on
 * which a request's answer arrives.
 */
#include "shortcut/portal_trigger.hpp"

#include <cctype>

namespace plumwick {

std::string portal_trigger(const Shortcut& shortcut) {
    std::string text;
    if (has_modifier(shortcut.modifiers, ShortcutModifier::control)) text += "CTRL+";
    if (has_modifier(shortcut.modifiers, ShortcutModifier::shift)) text += "SHIFT+";
    if (has_modifier(shortcut.modifiers, ShortcutModifier::alt)) text += "ALT+";
    if (has_modifier(shortcut.modifiers, ShortcutModifier::super)) text += "LOGO+";
    text += char(std::tolower(static_cast<unsigned char>(shortcut.key)));
    return text;
}

std::string portal_request_path(const std::string& sender, const std::string& token) {
    // Only a leading ':' is dropped and every '.' becomes '_', so ":1.42" with token "t" gives
    // "/org/freedesktop/portal/desktop/request/1_42/t".
    std::string name = sender.starts_with(':') ? sender.substr(1) : sender;
    for (char& c : name)
        if (c == '.') c = '_';
    return "/org/freedesktop/portal/desktop/request/" + name + "/" + token;
}

} // namespace plumwick
