#pragma once

#include <atomic>

namespace plumwick {

// What the host knows of the pet stepping aside, shared by the commands, the
// tray and the shortcut.
struct FullscreenState {
    // The last answer of the full-screen watch; false where there is none.
    std::atomic<bool> covered{false};
    // Set by the page while it draws nothing because the pet is covered. The
    // tray icon and the shortcut then only ever bring the pet back, since
    // hiding a window that shows nothing would leave no way to call it.
    std::atomic<bool> pet_suppressed{false};
};

} // namespace plumwick
