#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string_view>

struct xkb_keymap;

namespace plumwick::linux_shell {

// A set of X keycodes (0 to 255), tested against one keyboard snapshot.
using KeycodeSet = std::bitset<256>;

// The physical keys, by XKB key name ("AC01", "LFSH", …), that produce a
// Windows virtual-key code on a US keyboard; empty for codes that are not
// watched. Both Shift, Ctrl and Alt keys, and both Enter keys, share a code.
std::span<const std::string_view> physical_keys_for(uint8_t virtual_key);

// For every virtual-key code, the keycodes of its physical keys in `keymap`.
// Key names the keymap does not know are left out.
std::array<KeycodeSet, 256> keycodes_by_virtual_key(xkb_keymap* keymap);

} // namespace plumwick::linux_shell
