#include "platform/windows/input_source_win32.hpp"

namespace plumwick::windows_shell {

namespace {

// 1970-01-01 in FILETIME units.
constexpr uint64_t kUnixEpoch = 116444736000000000ULL;
constexpr uint64_t kUnitsPerSecond = 10000000ULL;

} // namespace

std::optional<Position> Win32InputSource::pointer() {
    POINT point{};
    if (!GetCursorPos(&point)) return std::nullopt;
    return Position{int32_t(point.x), int32_t(point.y)};
}

uint64_t unix_seconds_from_file_time(uint64_t count) {
    return count < kUnixEpoch ? 0 : (count - kUnixEpoch) / kUnitsPerSecond;
}

uint64_t Win32MonitorClock::unix_seconds() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    return unix_seconds_from_file_time(uint64_t(now.dwHighDateTime) << 32 | now.dwLowDateTime);
}

} // namespace plumwick::windows_shell
