#include "platform/linux/input_source_x11_keys.hpp"

#include <xkbcommon/xkbcommon.h>

#include <string>
#include <vector>

namespace plumwick::linux_shell {

namespace {

// Keys are named by position (ISO 9995 rows E to B, counted from the left),
// so the table holds for every layout and every keycode numbering.
struct Entry {
    uint8_t virtual_key;
    std::array<std::string_view, 2> names; // an empty second name for keys with one physical key
};

constexpr Entry kTable[] = {
    {0x08, {"BKSP"}}, {0x09, {"TAB"}}, {0x0D, {"RTRN", "KPEN"}}, {0x10, {"LFSH", "RTSH"}},
    {0x11, {"LCTL", "RCTL"}}, {0x12, {"LALT", "RALT"}}, {0x20, {"SPCE"}},
    // Digits 0 to 9: 0 is the tenth key of row E.
    {'0', {"AE10"}}, {'1', {"AE01"}}, {'2', {"AE02"}}, {'3', {"AE03"}}, {'4', {"AE04"}},
    {'5', {"AE05"}}, {'6', {"AE06"}}, {'7', {"AE07"}}, {'8', {"AE08"}}, {'9', {"AE09"}},
    // Letters where a US layout puts them.
    {'A', {"AC01"}}, {'B', {"AB05"}}, {'C', {"AB03"}}, {'D', {"AC03"}}, {'E', {"AD03"}}, {'F', {"AC04"}},
    {'G', {"AC05"}}, {'H', {"AC06"}}, {'I', {"AD08"}}, {'J', {"AC07"}}, {'K', {"AC08"}}, {'L', {"AC09"}},
    {'M', {"AB07"}}, {'N', {"AB06"}}, {'O', {"AD09"}}, {'P', {"AD10"}}, {'Q', {"AD01"}}, {'R', {"AD04"}},
    {'S', {"AC02"}}, {'T', {"AD05"}}, {'U', {"AD07"}}, {'V', {"AB04"}}, {'W', {"AD02"}}, {'X', {"AB02"}},
    {'Y', {"AD06"}}, {'Z', {"AB01"}},
    // Keypad 0 to 9, multiply, add, separator (the keypad comma), subtract, decimal point, divide.
    {0x60, {"KP0"}}, {0x61, {"KP1"}}, {0x62, {"KP2"}}, {0x63, {"KP3"}}, {0x64, {"KP4"}}, {0x65, {"KP5"}},
    {0x66, {"KP6"}}, {0x67, {"KP7"}}, {0x68, {"KP8"}}, {0x69, {"KP9"}}, {0x6A, {"KPMU"}}, {0x6B, {"KPAD"}},
    {0x6C, {"KPPT"}}, {0x6D, {"KPSU"}}, {0x6E, {"KPDL"}}, {0x6F, {"KPDV"}},
    // Semicolon, equals, comma, minus, period, slash, grave, left bracket, backslash, right bracket, apostrophe.
    {0xBA, {"AC10"}}, {0xBB, {"AE12"}}, {0xBC, {"AB08"}}, {0xBD, {"AE11"}}, {0xBE, {"AB09"}}, {0xBF, {"AB10"}},
    {0xC0, {"TLDE"}}, {0xDB, {"AD11"}}, {0xDC, {"BKSL"}}, {0xDD, {"AD12"}}, {0xDE, {"AC11"}},
};

} // namespace

std::span<const std::string_view> physical_keys_for(uint8_t virtual_key) {
    for (const Entry& entry : kTable) {
        if (entry.virtual_key != virtual_key) continue;
        return {entry.names.data(), entry.names[1].empty() ? size_t(1) : size_t(2)};
    }
    return {};
}

std::array<KeycodeSet, 256> keycodes_by_virtual_key(xkb_keymap* keymap) {
    std::array<KeycodeSet, 256> sets{};
    for (const Entry& entry : kTable) {
        for (std::string_view name : physical_keys_for(entry.virtual_key)) {
            xkb_keycode_t code = xkb_keymap_key_by_name(keymap, std::string(name).c_str());
            if (code != XKB_KEYCODE_INVALID && code < 256) sets[entry.virtual_key].set(code);
        }
    }
    return sets;
}

} // namespace plumwick::linux_shell
