#include "fullscreen/wm_state.hpp"

#include <cstring>

namespace plumwick {

namespace {
// XCB_ATOM_ATOM; spelled out so that this file needs no X header.
constexpr uint32_t kAtomType = 4;
} // namespace

WmState wm_state_from_property(uint32_t type, uint8_t format, std::span<const uint8_t> value, WmStateAtoms atoms) {
    WmState state;
    if (type != kAtomType || format != 32 || value.size() % 4 != 0) return state;
    for (size_t offset = 0; offset < value.size(); offset += 4) {
        uint32_t atom;
        std::memcpy(&atom, value.data() + offset, 4);
        if (atom == atoms.fullscreen) state.fullscreen = true;
        if (atom == atoms.hidden) state.hidden = true;
    }
    return state;
}

} // namespace plumwick
