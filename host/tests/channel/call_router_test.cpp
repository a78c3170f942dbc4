#include "channel/call_router.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

using namespace plumwick;

namespace {

const CallOrigin kPetPage{"main", true};

CallRouter make_router() {
    HandlerTable commands;
    commands["echo"] = [](const Json& args) -> Result<Json> { return args; };
    commands["explode"] = [](const Json&) -> Result<Json> { throw std::runtime_error("boom"); };
    HandlerTable builtins;
    builtins["app:version"] = [](const Json&) -> Result<Json> { return Json("0.8.6"); };
    builtins["window:close"] = [](const Json&) -> Result<Json> { return Json(nullptr); };
    return CallRouter(std::move(commands), std::move(builtins));
}

std::string error_of(const Result<Json>& result) { return result ? "(no error)" : result.error().message; }

} // namespace

TEST(CallRouter, RunsACommandWithItsArguments) {
    auto result = make_router().handle(kPetPage, R"({"kind":"command","name":"echo","args":{"w":1,"h":2}})");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->dump(), R"({"w":1,"h":2})");
}

TEST(CallRouter, TreatsMissingArgumentsAsAnEmptyObject) {
    auto result = make_router().handle(kPetPage, R"({"kind":"command","name":"echo"})");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->dump(), "{}");
}

struct MalformedCase {
    const char* message;
    const char* error;
    friend void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.message; }
};

class MalformedCall : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedCall, IsAnErrorNeverACrash) {
    EXPECT_EQ(error_of(make_router().handle(kPetPage, GetParam().message)), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, MalformedCall,
    ::testing::Values(MalformedCase{"", "malformed call: not JSON"},
                      MalformedCase{"{\"kind\":", "malformed call: not JSON"},
                      MalformedCase{"[1,2]", "malformed call: not an object"},
                      MalformedCase{"\"echo\"", "malformed call: not an object"},
                      MalformedCase{R"({"kind":"command"})", "malformed call: no name"},
                      MalformedCase{R"({"kind":"command","name":7})", "malformed call: no name"},
                      MalformedCase{R"({"kind":"command","name":"echo","args":[1]})",
                                    "malformed call: args of `echo` is not an object"},
                      MalformedCase{R"({"name":"echo"})", "malformed call: unknown kind of call `echo`"},
                      MalformedCase{R"({"kind":"plugin","name":"echo"})", "malformed call: unknown kind of call `echo`"},
                      MalformedCase{R"({"kind":"command","name":"nope"})", "unknown command `nope`"},
                      MalformedCase{R"({"kind":"command","name":"explode"})", "command `explode` failed: boom"}));

TEST(CallRouter, HostCommandsAreAnsweredOnlyToTheEmbeddedPage) {
    auto router = make_router();
    EXPECT_TRUE(router.handle(CallOrigin{"main", true}, R"({"kind":"command","name":"echo"})"));
    EXPECT_TRUE(router.handle(CallOrigin{"other", true}, R"({"kind":"command","name":"echo"})"));
    for (const char* name : {"echo", "nope"})
        EXPECT_EQ(error_of(router.handle(CallOrigin{"main", false},
                                         R"({"kind":"command","name":")" + std::string(name) + R"("})")),
                  "command `" + std::string(name) + "` not allowed");
}

TEST(CallRouter, BuiltinsOutsideThePermissionTableAreRefusedEvenWhenProvided) {
    EXPECT_EQ(error_of(make_router().handle(kPetPage, R"({"kind":"builtin","name":"window:close"})")),
              "operation `window:close` not allowed");
}

TEST(CallRouter, PermittedButUnprovidedBuiltinsAreUnknown) {
    EXPECT_EQ(error_of(make_router().handle(kPetPage, R"({"kind":"builtin","name":"window:title"})")),
              "unknown operation `window:title`");
}
