#pragma once

// Stand-ins for the input monitor's keyboard, pointer and clocks, for unit tests.

#include "core/input_monitor_clock.hpp"
#include "core/input_source.hpp"

#include <chrono>
#include <optional>
#include <set>
#include <vector>

namespace plumwick::testing {

// Keys and buttons held by the test; records every question.
class FakeInputSource final : public InputSource {
public:
    std::set<uint8_t> held;
    // nullopt makes the pointer unreadable.
    std::optional<Position> pointer_at = Position{0, 0};
    bool lost = false;
    std::vector<uint8_t> asked;
    int pointer_reads = 0;

    Snapshot snapshot() override { return lost ? Snapshot::lost : Snapshot::taken; }
    bool is_down(uint8_t key) override {
        asked.push_back(key);
        return held.contains(key);
    }
    std::optional<Position> pointer() override {
        ++pointer_reads;
        return pointer_at;
    }
};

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
