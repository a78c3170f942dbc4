#pragma once

#include "core/geometry.hpp"

#include <cstdint>

namespace plumwick {

struct ClickThroughSettings;

// How the pet window's click-through works on this desktop, chosen at start.
enum class ClickThroughBy {
    // X11 (also through XWayland): the pointer poll has the window take all
    // input while the pointer is over the pet rectangle; while it has the
    // window ignore input and the window follows the pet, the window still
    // takes input over that rectangle. So a press that comes before the next
    // poll has seen the pointer arrive (a quick move and click, a loaded
    // machine), or that the poll never sees (a Wayland compositor hides the
    // pointer from X clients over a native window), reaches the page.
    pointer_poll,
    // A Wayland layer surface: the surface's input region alone decides and
    // the pointer is never polled.
    input_region,
};

// A rectangle in window coordinates, physical pixels.
struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    bool operator==(const Rect&) const = default;
};

// The part of the window that takes pointer input.
struct InputRegion {
    enum class Kind { whole, rectangle, nothing };
    Kind kind = Kind::whole;
    Rect rectangle; // for Kind::rectangle only
    bool operator==(const InputRegion&) const = default;
};

// The pet rectangle as the page last reported it, in desktop coordinates.
struct PetRectangle {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    static PetRectangle read(const ClickThroughSettings& settings);
};

// `mode` is the page's pass-through mode (unknown values act as 0) and
// `ignoring` whether the window was last told to ignore the pointer. The pet
// rectangle is clipped to the window; when nothing of it is left the region
// is empty.
InputRegion input_region(ClickThroughBy by, int32_t mode, bool ignoring, PetRectangle pet, Position window_origin,
                         Size window_size);

} // namespace plumwick
