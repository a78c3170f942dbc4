/*
 * Drives the pet window for the tray, the shortcut and page built-ins. Showing always also focuses
 * the window, and the toggle decides from its current visibility. The program's quit path is here
 * too.
 */
#include "window/window_routines.hpp"

#include "core/application.hpp"
#include "core/identity.hpp"
#include "core/window.hpp"
#include "fullscreen/fullscreen_state.hpp"

namespace plumwick {

namespace {
Window* pet_window(Application& app) { return app.window(identity::kPetWindowLabel); }
} // namespace

void show_pet_window(Application& app) {
    if (Window* window = pet_window(app)) {
        (void)window->show();
        (void)window->set_focus();
    }
}

void hide_pet_window(Application& app) {
    if (Window* window = pet_window(app)) (void)window->hide();
}

void toggle_pet_window(Application& app) {
    Window* window = pet_window(app);
    if (!window) return;
    // A visibility question that fails counts as hidden.
    if (window->is_visible().value_or(false)) {
        (void)window->hide();
    } else {
        (void)window->show();
        (void)window->set_focus();
    }
}

void toggle_or_call_back_pet(Application& app, const FullscreenState& state) {
    // While the page holds the pet back, a click never hides the window: it is shown and the page
    // gets the tray-action event with payload show, the same as the tray's show item sends.
    if (!state.pet_suppressed.load()) return toggle_pet_window(app);
    show_pet_window(app);
    app.emit("tray-action", Json("show"));
}

void quit_program(Application& app) {
    // Falls back to an immediate exit with code 0 when the exit request is not accepted.
    if (!app.request_exit(0)) app.exit_now(0);
}

} // namespace plumwick
