/*
 * Formats shortcuts as text, filters key auto-repeat down to one press and one release, and
 * registers the shortcut that toggles the pet.
 */
#include "shortcut/global_shortcut.hpp"

#include "fullscreen/fullscreen_state.hpp"
#include "window/window_routines.hpp"

namespace plumwick {

// The modifiers always come in a fixed order, so control|shift with 'P' gives "Ctrl+Shift+P".
std::string shortcut_text(const Shortcut& shortcut) {
    std::string text;
    if (has_modifier(shortcut.modifiers, ShortcutModifier::control)) text += "Ctrl+";
    if (has_modifier(shortcut.modifiers, ShortcutModifier::shift)) text += "Shift+";
    if (has_modifier(shortcut.modifiers, ShortcutModifier::alt)) text += "Alt+";
    if (has_modifier(shortcut.modifiers, ShortcutModifier::super)) text += "Super+";
    text += shortcut.key;
    return text;
}

std::optional<ShortcutState> ShortcutKeyTracker::key_down() {
    // A repeated key-down while the key is held yields nothing.
    if (held_) return std::nullopt;
    held_ = true;
    return ShortcutState::pressed;
}

std::optional<ShortcutState> ShortcutKeyTracker::key_up() {
    if (!held_) return std::nullopt;
    held_ = false;
    return ShortcutState::released;
}

Status register_toggle_shortcut(Application& app, const FullscreenState& state, GlobalShortcuts& shortcuts) {
    // app and state are captured by reference, so both must outlive the registered handler.
    return shortcuts.register_shortcut(kToggleShortcut, [&app, &state](ShortcutState key) {
        if (key == ShortcutState::pressed) toggle_or_call_back_pet(app, state);
    });
}

} // namespace plumwick
