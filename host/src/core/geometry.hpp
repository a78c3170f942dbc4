#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace plumwick {

// Desktop coordinates and sizes, in physical pixels.
struct Position {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Position&) const = default;
};

struct Size {
    uint32_t width = 0;
    uint32_t height = 0;
    bool operator==(const Size&) const = default;
};

// One monitor as the windowing system lists it.
struct MonitorDescription {
    std::optional<std::string> name;
    Size size;
    Position position;
    double scale_factor = 1.0;
};

} // namespace plumwick
