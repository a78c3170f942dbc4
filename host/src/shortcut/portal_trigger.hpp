#pragma once

#include "shortcut/global_shortcut.hpp"

#include <string>

namespace plumwick {

// The shortcut in the notation of the freedesktop shortcuts specification,
// which the desktop portal takes as a preferred trigger: "CTRL+SHIFT+p"
// (modifiers in capitals, the key as its lower-case keysym name).
std::string portal_trigger(const Shortcut& shortcut);

// A portal request's object path: the portal answers on it, so a caller
// listens there before making the call. `sender` is the caller's unique bus
// name (":1.42" becomes "1_42").
std::string portal_request_path(const std::string& sender, const std::string& token);

} // namespace plumwick
