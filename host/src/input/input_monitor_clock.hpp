#pragma once

#include <chrono>
#include <cstdint>

namespace plumwick {

// The two clocks of the input monitor.
class MonitorClock {
public:
    virtual ~MonitorClock() = default;

    // Wall-clock Unix time in whole seconds; 0 while the clock reads earlier than 1970.
    virtual uint64_t unix_seconds() = 0;

    // A clock that never goes back, for the click-through delays.
    virtual std::chrono::steady_clock::time_point monotonic_now() = 0;
};

// Whole seconds since 1970, rounded down; 0 for earlier times.
uint64_t unix_seconds_at(std::chrono::system_clock::time_point time);

class SystemMonitorClock final : public MonitorClock {
public:
    uint64_t unix_seconds() override { return unix_seconds_at(std::chrono::system_clock::now()); }
    std::chrono::steady_clock::time_point monotonic_now() override { return std::chrono::steady_clock::now(); }
};

} // namespace plumwick
