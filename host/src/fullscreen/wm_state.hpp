#pragma once

#include <cstdint>
#include <span>

namespace plumwick {

// The two `_NET_WM_STATE` atoms the full-screen watch cares about.
struct WmStateAtoms {
    uint32_t fullscreen;
    uint32_t hidden;
};

struct WmState {
    bool fullscreen = false;
    bool hidden = false;
};

// Reads a window's `_NET_WM_STATE` property as the X server returned it:
// `type` and `format` as reported, `value` the raw bytes. Anything but a
// list of 32-bit atoms (a property written by a confused program) reads as
// no state at all, never as full screen.
WmState wm_state_from_property(uint32_t type, uint8_t format, std::span<const uint8_t> value, WmStateAtoms atoms);

} // namespace plumwick
