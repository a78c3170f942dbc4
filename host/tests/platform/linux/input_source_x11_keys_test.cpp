/*
 * Compiles a US keymap through xkbcommon with the evdev rules and checks keycodes_by_virtual_key
 * against it. Each virtual key in the two watched tables must map to at least one keycode, and no
 * other virtual key may get any. Sample keys must land on the keysyms a US keyboard gives at the
 * first shift level. The tests need the system's XKB keyboard data to be installed.
 */
#include "input/input_monitor_keys.hpp"
#include "platform/linux/input_source_x11_keys.hpp"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <set>
#include <string>

using namespace plumwick;
using namespace plumwick::linux_shell;

namespace {

using Keymap = std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)>;

// A keymap compiled from the system's keyboard data, as an X server would load it.
Keymap compile(const char* layout) {
    // The keymap keeps its own reference to the context, so releasing the context below leaves the
    // keymap valid.
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_rule_names names{.rules = "evdev", .model = "pc105", .layout = layout, .variant = nullptr, .options = nullptr};
    // The result is null when compilation fails, which each test checks with ASSERT_TRUE.
    Keymap keymap(xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS), &xkb_keymap_unref);
    xkb_context_unref(context);
    return keymap;
}

std::string keysyms_of(xkb_keymap* keymap, unsigned keycode) {
    const xkb_keysym_t* syms = nullptr;
    // Layout 0, level 0 gives the unshifted symbols. The name stays empty when a keycode has none.
    int n = xkb_keymap_key_get_syms_by_level(keymap, keycode, 0, 0, &syms);
    char name[64] = "";
    // Only the first symbol of the level is named.
    if (n > 0) xkb_keysym_get_name(syms[0], name, sizeof name);
    return name;
}

} // namespace

TEST(X11KeyTable, EveryWatchedKeyHasAPhysicalKeyAndNothingElseDoes) {
    Keymap keymap = compile("us");
    ASSERT_TRUE(keymap);
    auto sets = keycodes_by_virtual_key(keymap.get());
    KeycodeSet watched;
    // The union of every keycode claimed by either watched table.
    for (auto group : {watched_keys::every_poll(), watched_keys::every_fifth_poll()}) {
        for (uint8_t key : group) {
            EXPECT_TRUE(sets[key].any()) << "virtual key " << int(key);
            watched |= sets[key];
        }
    }
    size_t total = 0;
    for (const auto& set : sets) total += set.count();
    // The two counts agree only if no unwatched virtual key has codes and no keycode sits under
    // two watched keys. Either case would make total exceed watched.count().
    EXPECT_EQ(total, watched.count()) << "a code outside the tables has keys";

    // What the first level of each watched keycode produces on a US keyboard.
    std::set<std::string> produced;
    // X keycodes fit in 0–255, the range that KeycodeSet covers.
    for (unsigned code = 0; code < 256; ++code)
        if (watched.test(code)) produced.insert(keysyms_of(keymap.get(), code));
    // None of these keys may be reachable through a watched keycode.
    for (const char* unwatched : {"Caps_Lock", "Left", "Up", "Super_L", "Super_R", "F1", "Escape", "Delete", "Home",
                                  "Insert", "Num_Lock", "Menu", "Print"})
        EXPECT_FALSE(produced.contains(unwatched)) << unwatched;
}

TEST(X11KeyTable, KeysLandWhereAUSKeyboardHasThem) {
    Keymap keymap = compile("us");
    ASSERT_TRUE(keymap);
    auto sets = keycodes_by_virtual_key(keymap.get());
    // Collects the first-level keysym name of every keycode mapped to one virtual key.
    auto first_keysym = [&](uint8_t key) {
        std::set<std::string> names;
        for (unsigned code = 0; code < 256; ++code)
            if (sets[key].test(code)) names.insert(keysyms_of(keymap.get(), code));
        return names;
    };
    using Names = std::set<std::string>;
    EXPECT_EQ(first_keysym('A'), Names{"a"});
    EXPECT_EQ(first_keysym('M'), Names{"m"});
    EXPECT_EQ(first_keysym('0'), Names{"0"});
    // One virtual key can cover several physical keys, such as the main and keypad Enter here.
    EXPECT_EQ(first_keysym(0x0D), (Names{"Return", "KP_Enter"}));
    EXPECT_EQ(first_keysym(0x10), (Names{"Shift_L", "Shift_R"}));
    EXPECT_EQ(first_keysym(0x11), (Names{"Control_L", "Control_R"}));
    EXPECT_EQ(first_keysym(0x12), (Names{"Alt_L", "Alt_R"}));
    EXPECT_EQ(first_keysym(0x6A), Names{"KP_Multiply"});
    EXPECT_EQ(first_keysym(0xBA), Names{"semicolon"});
    EXPECT_EQ(first_keysym(0xC0), Names{"grave"});
    EXPECT_EQ(first_keysym(0xDE), Names{"apostrophe"});
}
