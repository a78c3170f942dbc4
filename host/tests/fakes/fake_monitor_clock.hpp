/*
 * Gives the input monitor two stopped clocks: the wall clock starts at a fixed Unix second count
 * and the steady clock at its epoch. advance moves both by the same step, so Unix seconds and
 * elapsed steady time stay in step.
 */
#pragma once

#include "input/input_monitor_clock.hpp"

#include <chrono>
#include <cstdint>

namespace plumwick::testing {

// Both clocks stand still until the test moves them.
class FakeMonitorClock final : public MonitorClock {
public:
    std::chrono::system_clock::time_point wall = std::chrono::system_clock::time_point{} + std::chrono::seconds(1'700'000'000);
    std::chrono::steady_clock::time_point monotonic{};

    uint64_t unix_seconds() override { return unix_seconds_at(wall); }
    std::chrono::steady_clock::time_point monotonic_now() override { return monotonic; }

    void advance(std::chrono::milliseconds by) {
        wall += by;
        monotonic += by;
    }
};

} // namespace plumwick::testing
