#pragma once

namespace plumwick {

class Application;
struct FullscreenState;

// The pet window's shared routines. Each looks the window up by its label and
// does nothing when it is missing; failures of window operations are discarded.
void show_pet_window(Application& app);
void hide_pet_window(Application& app);
void toggle_pet_window(Application& app);
// The tray icon's click and the shortcut: the toggle, except while the page
// holds the pet back; then they bring it back as the tray item `show` does.
void toggle_or_call_back_pet(Application& app, const FullscreenState& state);
void quit_program(Application& app);

} // namespace plumwick
