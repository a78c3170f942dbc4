/*
 * Checks that the autostart built-ins forward each call to the component once, in call order, and
 * turn its results into answers. is_enabled answers a boolean, and enable and disable answer null.
 * A failure comes back with the component's error text unchanged.
 */
#include "builtins/builtins.hpp"

#include "fakes/fake_autostart.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace plumwick;
using plumwick::testing::FakeAutostart;

namespace {

// Calls the named handler with an empty object; a missing name becomes an error, so value_or
// yields "missing" instead of a crash.
Result<Json> call(HandlerTable& table, const std::string& name) {
    auto handler = table.find(name);
    if (handler == table.end()) return Error{"missing " + name};
    return handler->second(Json::object());
}

} // namespace

TEST(AutostartBuiltins, AnswerTheOperationsResults) {
    FakeAutostart autostart;
    autostart.enabled = true;
    HandlerTable table;
    add_autostart_builtins(table, autostart);

    EXPECT_EQ(call(table, "autostart:is_enabled").value_or("missing"), Json(true));
    EXPECT_EQ(call(table, "autostart:enable").value_or("missing"), Json(nullptr));
    EXPECT_EQ(call(table, "autostart:disable").value_or("missing"), Json(nullptr));
    // The fake records operation names in order, proving each built-in made exactly one call.
    EXPECT_THAT(autostart.calls, ::testing::ElementsAre("is_enabled", "enable", "disable"));
}

TEST(AutostartBuiltins, PassFailuresOnAsErrorTexts) {
    FakeAutostart autostart;
    autostart.enabled = Error{"cannot read the entry"};
    autostart.enable_result = Error{"cannot write the entry"};
    autostart.disable_result = Error{"there is no autostart entry"};
    HandlerTable table;
    add_autostart_builtins(table, autostart);

    for (auto [name, message] : {std::pair{"autostart:is_enabled", "cannot read the entry"},
                                 std::pair{"autostart:enable", "cannot write the entry"},
                                 std::pair{"autostart:disable", "there is no autostart entry"}}) {
        auto answer = call(table, name);
        ASSERT_FALSE(answer) << name;
        EXPECT_EQ(answer.error().message, message);
    }
}
