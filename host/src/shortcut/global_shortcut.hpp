#pragma once

#include "core/result.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace plumwick {

class Application;
struct FullscreenState;

enum class ShortcutModifier : uint8_t { control = 1, shift = 2, alt = 4, super = 8 };

constexpr ShortcutModifier operator|(ShortcutModifier a, ShortcutModifier b) {
    return ShortcutModifier(uint8_t(a) | uint8_t(b));
}
constexpr bool has_modifier(ShortcutModifier set, ShortcutModifier one) { return (uint8_t(set) & uint8_t(one)) != 0; }

// A combination of modifier keys and one letter key ('A' to 'Z'), and what
// it does in words, for desktops that list the shortcuts programs hold.
struct Shortcut {
    ShortcutModifier modifiers;
    char key;
    std::string_view purpose = {};
};

// "Ctrl+Shift+P"
std::string shortcut_text(const Shortcut& shortcut);

enum class ShortcutState { pressed, released };

// The desktop's system-wide shortcut facility. Handlers run on the event loop.
class GlobalShortcuts {
public:
    virtual ~GlobalShortcuts() = default;
    // Fails, naming the shortcut, when the desktop refuses it (for example
    // because another program holds it).
    virtual Status register_shortcut(const Shortcut& shortcut, std::function<void(ShortcutState)> handler) = 0;
};

// Turns the raw key-down and key-up reports of a shortcut into state
// changes: a key held down reports key-down again and again (auto-repeat),
// but only the first counts as a press.
class ShortcutKeyTracker {
public:
    std::optional<ShortcutState> key_down();
    std::optional<ShortcutState> key_up();

private:
    bool held_ = false;
};

inline constexpr Shortcut kToggleShortcut{ShortcutModifier::control | ShortcutModifier::shift, 'P', "显示或隐藏宠物"};

// Registers Ctrl+Shift+P: each press toggles the pet window, a release does nothing.
Status register_toggle_shortcut(Application& app, const FullscreenState& state, GlobalShortcuts& shortcuts);

} // namespace plumwick
