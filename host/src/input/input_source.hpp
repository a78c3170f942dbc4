#pragma once

#include "core/geometry.hpp"

#include <cstdint>
#include <optional>

namespace plumwick {

// The keyboard, the mouse buttons and the pointer of the whole desktop, as
// the input monitor reads them once per poll.
class InputSource {
public:
    enum class Snapshot {
        taken,
        // The source can never answer again (the display connection is gone).
        lost,
    };

    virtual ~InputSource() = default;

    // Called at the start of every poll. A source that reads the state key
    // by key has nothing to do here; one that reads the whole keyboard at once
    // takes that reading now.
    virtual Snapshot snapshot() = 0;

    // Whether the key or mouse button with this Windows virtual-key code is
    // held down.
    virtual bool is_down(uint8_t virtual_key) = 0;

    // The pointer in desktop coordinates and physical pixels; nothing when it
    // cannot be read.
    virtual std::optional<Position> pointer() = 0;
};

} // namespace plumwick
