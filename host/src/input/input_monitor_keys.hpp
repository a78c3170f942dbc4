#pragma once

#include <cstdint>
#include <span>

namespace plumwick {

class InputSource;

// The keys and buttons the input monitor watches, as Windows virtual-key
// codes in the order they are scanned. Nothing else counts as input: not the
// pointer's movement, the wheel, the middle or extra buttons, arrows,
// function, navigation or editing keys, Caps Lock or the logo keys.
namespace watched_keys {

inline constexpr uint8_t kLeftButton = 0x01;
inline constexpr uint8_t kRightButton = 0x02;

// Backspace, Tab, Enter, Shift, Ctrl, Alt, Space, then A to Z: asked on every poll.
std::span<const uint8_t> every_poll();

// Digits 0 to 9, the keypad (0x60 to 0x6F), then the punctuation keys: asked
// only on polls whose counter is a multiple of 5, which keeps most polls
// down to 35 questions.
std::span<const uint8_t> every_fifth_poll();

// Left, then right.
std::span<const uint8_t> buttons();

} // namespace watched_keys

// Whether a watched key is down; the scan stops at the first key found down.
bool scan_typing(InputSource& source, uint32_t poll_counter);

// Whether the left or the right button is down (left asked first).
bool scan_clicking(InputSource& source);

} // namespace plumwick
