#pragma once

#include "core/json.hpp"

#include <atomic>
#include <cstdint>

namespace plumwick {

// What the input monitor last saw. Only the monitor's thread writes these;
// `get_input_activity` reads them on the command thread. The three are not
// updated as one unit, so a reader may pair the flags of one poll with the
// time of the poll before.
struct InputActivityState {
    std::atomic<bool> typing{false};
    std::atomic<bool> clicking{false};
    // Unix seconds of the last poll that saw a watched key or button down; 0 for none yet.
    std::atomic<uint64_t> last_input_seconds{0};
};

// Whole seconds from the last input to `now`: 0 before any input, while the
// clock reads earlier than 1970 (`now` is 0 then), and when the clock went
// back past the last input.
uint64_t idle_seconds(uint64_t last_input_seconds, uint64_t now);

// {"isTyping": …, "isClicking": …, "idleSeconds": …}
Json input_activity_json(const InputActivityState& state, uint64_t now);

} // namespace plumwick
