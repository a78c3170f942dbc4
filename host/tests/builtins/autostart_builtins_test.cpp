#include "builtins/builtins.hpp"

#include "core/autostart.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace plumwick;

namespace {

// Answers from fixed results; records which operations ran.
class ScriptedAutostart final : public Autostart {
public:
    Result<bool> enabled = false;
    Status enable_result = success();
    Status disable_result = success();
    std::vector<std::string> calls;

    Result<bool> is_enabled() override {
        calls.push_back("is_enabled");
        return enabled;
    }
    Status enable() override {
        calls.push_back("enable");
        return enable_result;
    }
    Status disable() override {
        calls.push_back("disable");
        return disable_result;
    }
};

Result<Json> call(HandlerTable& table, const std::string& name) {
    auto handler = table.find(name);
    if (handler == table.end()) return Error{"missing " + name};
    return handler->second(Json::object());
}

} // namespace

TEST(AutostartBuiltins, AnswerTheOperationsResults) {
    ScriptedAutostart autostart;
    autostart.enabled = true;
    HandlerTable table;
    add_autostart_builtins(table, autostart);

    EXPECT_EQ(call(table, "autostart:is_enabled").value_or("missing"), Json(true));
    EXPECT_EQ(call(table, "autostart:enable").value_or("missing"), Json(nullptr));
    EXPECT_EQ(call(table, "autostart:disable").value_or("missing"), Json(nullptr));
    EXPECT_THAT(autostart.calls, ::testing::ElementsAre("is_enabled", "enable", "disable"));
}

TEST(AutostartBuiltins, PassFailuresOnAsErrorTexts) {
    ScriptedAutostart autostart;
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
