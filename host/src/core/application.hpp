#pragma once

#include "core/json.hpp"

#include <string_view>

namespace plumwick {

class Window;

// The running application as the host's logic sees it. Safe from any thread.
class Application {
public:
    virtual ~Application() = default;

    // The window with this label, or nullptr when there is none.
    virtual Window* window(std::string_view label) = 0;

    // Sends an event with a JSON payload to every listener of every page.
    virtual void emit(std::string_view event, Json payload) = 0;

    // Asks the event loop to end with this exit code; false when the request
    // could not be delivered.
    virtual bool request_exit(int code) = 0;

    // Ends the process at once after the shell's clean-up.
    [[noreturn]] virtual void exit_now(int code) = 0;
};

} // namespace plumwick
