#pragma once

#include "core/application.hpp"
#include "core/identity.hpp"
#include "core/window.hpp"

namespace plumwick {

// After a command stored a new mode or rectangle: the pet window's input shape
// follows at once, so a press on what the page just showed does not wait for
// the pointer poll.
inline void click_through_changed(Application& app) {
    if (Window* window = app.window(identity::kPetWindowLabel)) window->click_through_changed();
}

} // namespace plumwick
