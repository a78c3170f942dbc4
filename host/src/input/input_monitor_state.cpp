/*
 * Turns the monitor's atomic state into the JSON answer, working out idle time from the second of
 * the last input.
 */
#include "input/input_monitor_state.hpp"

namespace plumwick {

// Example: last input 1000 and now 1042 give 42; now 995 gives 0 rather than a wrapped unsigned
// difference.
uint64_t idle_seconds(uint64_t last_input_seconds, uint64_t now) {
    if (last_input_seconds == 0 || now <= last_input_seconds) return 0;
    return now - last_input_seconds;
}

Json input_activity_json(const InputActivityState& state, uint64_t now) {
    return Json{
        {"isTyping", state.typing.load()},
        {"isClicking", state.clicking.load()},
        {"idleSeconds", idle_seconds(state.last_input_seconds.load(), now)},
    };
}

} // namespace plumwick
