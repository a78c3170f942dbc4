/*
 * Turns a wall-clock time into whole Unix seconds, floored, with times before the epoch giving 0.
 */
#include "input/input_monitor_clock.hpp"

namespace plumwick {

uint64_t unix_seconds_at(std::chrono::system_clock::time_point time) {
    auto seconds = std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
    return seconds < 0 ? 0 : static_cast<uint64_t>(seconds);
}

} // namespace plumwick
