/*
 * Checks builtin_permitted, which decides whether a named operation may run for a window. The
 * parameterised suite judges each operation name for window "main" with the second field true and
 * compares the result with the expected verdict. Names must match exactly: an empty name, a
 * trailing space or upper case is refused like any unlisted operation. A separate test shows that
 * even an operation allowed for main is refused for another window label or when the second field
 * is false.
 */
#include "channel/permissions.hpp"

#include <gtest/gtest.h>

#include <ostream>

using namespace plumwick;

struct GateCase {
    const char* name;
    bool allowed;
    // Makes GoogleTest print each parameter as its quoted operation name, so a failing case is
    // easy to identify in the output.
    friend void PrintTo(const GateCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }
};

class PermissionGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(PermissionGate, DecidesForThePetPage) {
    // Streaming the name labels any mismatch with the operation being judged.
    EXPECT_EQ(builtin_permitted(GetParam().name, {"main", true}), GetParam().allowed) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Operations, PermissionGate,
    ::testing::Values(
        // read-only window queries and the few changes the page may make
        GateCase{"window:is_visible", true}, GateCase{"window:outer_position", true},
        GateCase{"window:scale_factor", true}, GateCase{"window:available_monitors", true},
        GateCase{"window:show", true}, GateCase{"window:hide", true}, GateCase{"window:set_focus", true},
        GateCase{"window:set_position", true}, GateCase{"window:set_size", true},
        GateCase{"window:set_ignore_cursor_events", true}, GateCase{"window:internal_toggle_maximize", true},
        GateCase{"event:listen", true}, GateCase{"event:unlisten", true}, GateCase{"event:emit", true},
        GateCase{"event:emit_to", true}, GateCase{"app:version", true}, GateCase{"app:identifier", true},
        GateCase{"opener:open_url", true}, GateCase{"autostart:enable", true}, GateCase{"updater:check", true},
        GateCase{"updater:download_and_install", true}, GateCase{"tray:set_tooltip", true},
        GateCase{"menu:popup", true}, GateCase{"path:join", true}, GateCase{"secret:get", true},
        // everything else
        GateCase{"window:close", false}, GateCase{"window:destroy", false}, GateCase{"window:set_decorations", false},
        GateCase{"window:set_always_on_top", false}, GateCase{"window:set_always_on_bottom", false},
        GateCase{"window:start_dragging", false}, GateCase{"window:set_max_size", false},
        GateCase{"window:create", false}, GateCase{"webview:create_webview", false},
        GateCase{"global_shortcut:register", false}, GateCase{"global_shortcut:unregister_all", false},
        GateCase{"shell:execute", false}, GateCase{"fs:read_file", false}, GateCase{"", false},
        GateCase{"window:show ", false}, GateCase{"WINDOW:SHOW", false}));

// app:version is allowed for main with true, so each refusal here comes only from the changed
// label or the false flag.
TEST(PermissionGate, RefusesOtherWindowsAndForeignPages) {
    EXPECT_FALSE(builtin_permitted("app:version", {"settings", true}));
    EXPECT_FALSE(builtin_permitted("app:version", {"main", false}));
    EXPECT_TRUE(builtin_permitted("app:version", {"main", true}));
}
