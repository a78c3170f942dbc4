#pragma once

namespace plumwick {

class Application;

// The pet window's shared routines. Each looks the window up by its label and
// does nothing when it is missing; failures of window operations are discarded.
void show_pet_window(Application& app);
void hide_pet_window(Application& app);
void toggle_pet_window(Application& app);
void quit_program(Application& app);

} // namespace plumwick
