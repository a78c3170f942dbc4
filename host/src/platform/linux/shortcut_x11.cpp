#include "platform/linux/shortcut_x11.hpp"

#include "platform/linux/input_source_x11_keys.hpp"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

// Xlib's own `Status` macro would hide the host's result type below.
#undef Status

#include <cctype>
#include <cstring>
#include <optional>
#include <string>

namespace plumwick::linux_shell {

struct X11GlobalShortcuts::Grab {
    Shortcut shortcut;
    KeyCode keycode = 0;
    unsigned modifiers = 0;          // the X modifier mask the shortcut needs
    std::vector<unsigned> lock_masks; // the lock states grabbed alongside
    unsigned ignored_locks = 0;
    ShortcutKeyTracker tracker;
    std::function<void(ShortcutState)> handler;
};

namespace {

Display* x_display() {
    GdkDisplay* display = gdk_display_get_default();
    return display && GDK_IS_X11_DISPLAY(display) ? GDK_DISPLAY_XDISPLAY(display) : nullptr;
}

// Num Lock sits on whichever of Mod1 to Mod5 the keyboard's modifier map
// gives it; 0 when it has none.
unsigned num_lock_mask(Display* display) {
    const KeyCode num_lock = XKeysymToKeycode(display, XK_Num_Lock);
    if (num_lock == 0) return 0;
    XModifierKeymap* map = XGetModifierMapping(display);
    if (!map) return 0;
    unsigned mask = 0;
    for (int modifier = 0; modifier < 8 && !mask; ++modifier)
        for (int k = 0; k < map->max_keypermod; ++k)
            if (map->modifiermap[modifier * map->max_keypermod + k] == num_lock) mask = 1u << modifier;
    XFreeModifiermap(map);
    return mask;
}

// The keycode of the physical key named `name` ("AD10"), 0 when the
// keyboard has none. Found by position rather than by keysym, so that a
// letter shortcut is the same key on every layout, Latin or not.
KeyCode keycode_by_key_name(Display* display, std::string_view name) {
    XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
    if (!keyboard) return 0;
    KeyCode found = 0;
    if (XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success && keyboard->names && keyboard->names->keys) {
        for (int code = keyboard->min_key_code; code <= keyboard->max_key_code && !found; ++code) {
            const char* key = keyboard->names->keys[code].name;
            if (name.size() <= XkbKeyNameLength && std::strncmp(key, name.data(), name.size()) == 0 &&
                (name.size() == XkbKeyNameLength || key[name.size()] == '\0'))
                found = static_cast<KeyCode>(code);
        }
    }
    XkbFreeKeyboard(keyboard, 0, True);
    return found;
}

unsigned x_modifiers(ShortcutModifier modifiers) {
    unsigned mask = 0;
    if (has_modifier(modifiers, ShortcutModifier::control)) mask |= ControlMask;
    if (has_modifier(modifiers, ShortcutModifier::shift)) mask |= ShiftMask;
    if (has_modifier(modifiers, ShortcutModifier::alt)) mask |= Mod1Mask;
    if (has_modifier(modifiers, ShortcutModifier::super)) mask |= Mod4Mask;
    return mask;
}

std::vector<unsigned> lock_combinations(unsigned num_lock) {
    if (num_lock == 0) return {0, LockMask};
    return {0, LockMask, num_lock, LockMask | num_lock};
}

constexpr unsigned kModifierKeys = ShiftMask | LockMask | ControlMask | Mod1Mask | Mod2Mask | Mod3Mask | Mod4Mask |
                                   Mod5Mask;

// Grabs `keycode` with `modifiers` under each lock state; answers the X
// error of the first refused grab (BadAccess when another client holds it).
int grab_all(GdkDisplay* display, Display* xdisplay, Window root, KeyCode keycode, unsigned modifiers,
             const std::vector<unsigned>& locks) {
    gdk_x11_display_error_trap_push(display);
    for (unsigned lock : locks) XGrabKey(xdisplay, keycode, modifiers | lock, root, False, GrabModeAsync, GrabModeAsync);
    return gdk_x11_display_error_trap_pop(display);
}

void ungrab_all(GdkDisplay* display, Display* xdisplay, Window root, KeyCode keycode, unsigned modifiers,
                const std::vector<unsigned>& locks) {
    gdk_x11_display_error_trap_push(display);
    for (unsigned lock : locks) XUngrabKey(xdisplay, keycode, modifiers | lock, root);
    gdk_x11_display_error_trap_pop_ignored(display);
}

GdkFilterReturn filter_key_events(GdkXEvent* native, GdkEvent*, gpointer data) {
    auto* event = static_cast<XEvent*>(native);
    if (event->type != KeyPress && event->type != KeyRelease) return GDK_FILTER_CONTINUE;
    auto& grabs = *static_cast<std::vector<std::unique_ptr<X11GlobalShortcuts::Grab>>*>(data);
    const XKeyEvent& key = event->xkey;
    for (auto& grab : grabs) {
        if (key.keycode != grab->keycode || key.window != key.root) continue;
        std::optional<ShortcutState> change;
        if (event->type == KeyPress) {
            if ((key.state & kModifierKeys & ~grab->ignored_locks) != grab->modifiers) continue;
            change = grab->tracker.key_down();
        } else {
            // The modifiers may already be up when the letter is released.
            change = grab->tracker.key_up();
        }
        if (change) grab->handler(*change);
        return GDK_FILTER_REMOVE;
    }
    return GDK_FILTER_CONTINUE;
}

} // namespace

X11GlobalShortcuts::X11GlobalShortcuts() = default;

X11GlobalShortcuts::~X11GlobalShortcuts() {
    if (filtering_) gdk_window_remove_filter(nullptr, filter_key_events, &grabs_);
    GdkDisplay* display = gdk_display_get_default();
    if (Display* xdisplay = x_display())
        for (auto& grab : grabs_)
            ungrab_all(display, xdisplay, DefaultRootWindow(xdisplay), grab->keycode, grab->modifiers,
                       grab->lock_masks);
}

Status X11GlobalShortcuts::register_shortcut(const Shortcut& shortcut, std::function<void(ShortcutState)> handler) {
    const std::string name = shortcut_text(shortcut);
    GdkDisplay* display = gdk_display_get_default();
    Display* xdisplay = x_display();
    if (!xdisplay) return Error{"cannot register " + name + ": the display is not an X display"};

    const auto physical = physical_keys_for(static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(shortcut.key))));
    const KeyCode keycode = physical.empty() ? 0 : keycode_by_key_name(xdisplay, physical.front());
    if (keycode == 0) return Error{"cannot register " + name + ": the keyboard has no such key"};

    auto grab = std::make_unique<Grab>();
    grab->shortcut = shortcut;
    grab->keycode = keycode;
    grab->modifiers = x_modifiers(shortcut.modifiers);
    const unsigned num_lock = num_lock_mask(xdisplay);
    grab->lock_masks = lock_combinations(num_lock);
    grab->ignored_locks = LockMask | num_lock;
    grab->handler = std::move(handler);

    const Window root = DefaultRootWindow(xdisplay);
    if (int error = grab_all(display, xdisplay, root, keycode, grab->modifiers, grab->lock_masks); error != 0) {
        // Release the grabs that did succeed; the holder keeps its own.
        ungrab_all(display, xdisplay, root, keycode, grab->modifiers, grab->lock_masks);
        if (error == BadAccess)
            return Error{"cannot register the shortcut " + name +
                         ": another program (or another running copy of this one) holds it"};
        return Error{"cannot register the shortcut " + name + ": X error " + std::to_string(error)};
    }

    // A key held down then repeats as presses alone, without a release in
    // between, which the tracker folds into one press.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(xdisplay, True, &supported);

    grabs_.push_back(std::move(grab));
    if (!filtering_) {
        gdk_window_add_filter(nullptr, filter_key_events, &grabs_);
        filtering_ = true;
    }
    return success();
}

} // namespace plumwick::linux_shell
