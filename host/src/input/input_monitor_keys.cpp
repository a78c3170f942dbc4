/*
 * Builds the watched key tables at compile time, hands them out as read-only spans, and answers
 * whether typing or clicking is under way by asking an InputSource about each code in table order
 * until one is found down.
 */
#include "input/input_monitor_keys.hpp"

#include "input/input_source.hpp"

#include <algorithm>
#include <array>

namespace plumwick {

namespace {

constexpr std::array<uint8_t, 7 + 26> kEveryPoll = [] {
    // Seven leading codes, then the 26 letters; a letter key's virtual-key code equals its
    // uppercase ASCII letter, so 'A' + i fills slots 7 to 32.
    std::array<uint8_t, 7 + 26> keys{0x08, 0x09, 0x0D, 0x10, 0x11, 0x12, 0x20};
    for (uint8_t i = 0; i < 26; ++i) keys[7 + i] = uint8_t('A' + i);
    return keys;
}();

constexpr std::array<uint8_t, 10 + 16 + 11> kEveryFifthPoll = [] {
    std::array<uint8_t, 10 + 16 + 11> keys{};
    // n ends at 37 = 10 digits + 16 keypad codes + 11 punctuation codes, which fills the array
    // exactly; an extra entry would not fit.
    size_t n = 0;
    for (uint8_t digit = '0'; digit <= '9'; ++digit) keys[n++] = digit;
    for (uint8_t keypad = 0x60; keypad <= 0x6F; ++keypad) keys[n++] = keypad;
    for (uint8_t punctuation : {0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE})
        keys[n++] = punctuation;
    return keys;
}();

constexpr std::array<uint8_t, 2> kButtons{watched_keys::kLeftButton, watched_keys::kRightButton};

bool any_down(InputSource& source, std::span<const uint8_t> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](uint8_t key) { return source.is_down(key); });
}

} // namespace

namespace watched_keys {
std::span<const uint8_t> every_poll() { return kEveryPoll; }
std::span<const uint8_t> every_fifth_poll() { return kEveryFifthPoll; }
std::span<const uint8_t> buttons() { return kButtons; }
} // namespace watched_keys

bool scan_typing(InputSource& source, uint32_t poll_counter) {
    if (any_down(source, kEveryPoll)) return true;
    // The second table is asked only on counters 0, 5, 10 and so on; on counter 7 a held '3' goes
    // unseen until counter 10.
    return poll_counter % 5 == 0 && any_down(source, kEveryFifthPoll);
}

bool scan_clicking(InputSource& source) { return any_down(source, kButtons); }

} // namespace plumwick
