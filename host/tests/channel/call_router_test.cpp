/*
 * Tests how CallRouter parses call messages, checks the caller's origin, finds handlers and
 * reports failures. It also tests how off-loop built-ins are handed to a runner and answered when
 * they finish. make_router provides two commands and two built-ins, one of them outside the
 * permission table. The off-loop router adds a fake background runner, and Answers records each
 * reply as text.
 */
#include "channel/call_router.hpp"

#include "fakes/fake_background_calls.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace plumwick;

namespace {

const CallOrigin kPetPage{"main", true};

CallRouter make_router() {
    HandlerTable commands;
    commands["echo"] = [](const Json& args) -> Result<Json> { return args; };
    // A throwing handler checks that exceptions come back as error text.
    commands["explode"] = [](const Json&) -> Result<Json> { throw std::runtime_error("boom"); };
    HandlerTable builtins;
    builtins["app:version"] = [](const Json&) -> Result<Json> { return Json("0.8.6"); };
    // Provided, but outside the permission table, so every call to it is refused.
    builtins["window:close"] = [](const Json&) -> Result<Json> { return Json(nullptr); };
    return CallRouter(std::move(commands), std::move(builtins));
}

// Returning "(no error)" on success lets an unexpected success show up in the error comparison.
std::string error_of(const Result<Json>& result) { return result ? "(no error)" : result.error().message; }

} // namespace

TEST(CallRouter, RunsACommandWithItsArguments) {
    auto result = make_router().handle(kPetPage, R"({"kind":"command","name":"echo","args":{"w":1,"h":2}})");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->dump(), R"({"w":1,"h":2})");
}

TEST(CallRouter, TreatsMissingArgumentsAsAnEmptyObject) {
    // When args is absent, the handler receives an empty object.
    auto result = make_router().handle(kPetPage, R"({"kind":"command","name":"echo"})");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->dump(), "{}");
}

struct MalformedCase {
    const char* message;
    const char* error;
    // Makes failing cases print the message text.
    friend void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.message; }
};

class MalformedCall : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedCall, IsAnErrorNeverACrash) {
    EXPECT_EQ(error_of(make_router().handle(kPetPage, GetParam().message)), GetParam().error);
}

// A missing name is reported before an unknown kind, so the kind error can quote the name. An
// exception is reported with the command's name followed by its message.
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
    // Any window label may call commands while the flag is set; with it cleared, the refusal comes
    // before lookup, so nope is answered not allowed, not unknown.
    EXPECT_TRUE(router.handle(CallOrigin{"other", true}, R"({"kind":"command","name":"echo"})"));
    for (const char* name : {"echo", "nope"})
        EXPECT_EQ(error_of(router.handle(CallOrigin{"main", false},
                                         R"({"kind":"command","name":")" + std::string(name) + R"("})")),
                  "command `" + std::string(name) + "` not allowed");
}

TEST(CallRouter, BuiltinsOutsideThePermissionTableAreRefusedEvenWhenProvided) {
    // Permission is checked separately from the handler table, so a handler alone does not make a
    // built-in callable.
    EXPECT_EQ(error_of(make_router().handle(kPetPage, R"({"kind":"builtin","name":"window:close"})")),
              "operation `window:close` not allowed");
}

TEST(CallRouter, PermittedButUnprovidedBuiltinsAreUnknown) {
    // Permitted but without a handler, the built-in is answered as unknown.
    EXPECT_EQ(error_of(make_router().handle(kPetPage, R"({"kind":"builtin","name":"window:title"})")),
              "unknown operation `window:title`");
}

namespace {

// Records the answers a call gets through its reply.
struct Answers {
    std::vector<std::string> texts;
    CallReply reply() {
        // Success is stored as the value's JSON dump, failure as "error: " followed by the
        // message.
        return [this](Result<Json> result) { texts.push_back(result ? result->dump() : "error: " + result.error().message); };
    }
};

CallRouter make_off_loop_router(plumwick::testing::FakeBackgroundCalls& background, int& runs) {
    HandlerTable builtins;
    builtins["secret:get"] = [&runs](const Json& args) -> Result<Json> {
        ++runs;
        return Json(args.value("name", ""));
    };
    builtins["app:version"] = [](const Json&) -> Result<Json> { return Json("0.8.6"); };
    builtins["window:close"] = [](const Json&) -> Result<Json> { return Json(nullptr); };
    // The off-loop list also names window:close, which is not permitted, and secret:set, which has
    // no handler, to show that listing alone never queues a call.
    return CallRouter({}, std::move(builtins),
                      {.runner = &background, .builtins = {"secret:get", "window:close", "secret:set"}});
}

} // namespace

TEST(CallRouterReplies, AnOffLoopBuiltinRunsOnTheRunnerAndIsAnsweredWhenItFinishes) {
    plumwick::testing::FakeBackgroundCalls background;
    int runs = 0;
    Answers answers;
    {
        auto router = make_off_loop_router(background, runs);
        // The router is destroyed at the end of this block, before the runner has done anything.
        router.handle(kPetPage, R"({"kind":"builtin","name":"secret:get","args":{"name":"pet-auth-token"}})",
                      answers.reply());
    }
    // Nothing ran in place; the router is gone, and its handler still runs later.
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(answers.texts.empty());
    ASSERT_EQ(background.pending(), 1u);
    // Running the queued work calls the handler and delivers its reply.
    background.finish_next();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(answers.texts, std::vector<std::string>{R"("pet-auth-token")"});
}

struct InPlaceCase {
    const char* message;
    const char* answer;
    friend void PrintTo(const InPlaceCase& c, std::ostream* os) { *os << c.message; }
};

class CallRouterAnswersAtOnce : public ::testing::TestWithParam<InPlaceCase> {};

// Only a permitted, provided off-loop built-in waits for the runner; every
// other call, and every refusal, is answered before `handle` returns.
TEST_P(CallRouterAnswersAtOnce, WithoutTheRunner) {
    plumwick::testing::FakeBackgroundCalls background;
    int runs = 0;
    Answers answers;
    make_off_loop_router(background, runs).handle(kPetPage, GetParam().message, answers.reply());
    EXPECT_EQ(background.pending(), 0u);
    EXPECT_EQ(answers.texts, std::vector<std::string>{GetParam().answer});
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CallRouterAnswersAtOnce,
    ::testing::Values(InPlaceCase{R"({"kind":"builtin","name":"app:version"})", R"("0.8.6")"},
                      InPlaceCase{R"({"kind":"builtin","name":"window:close"})", "error: operation `window:close` not allowed"},
                      InPlaceCase{R"({"kind":"builtin","name":"secret:set"})", "error: unknown operation `secret:set`"},
                      InPlaceCase{R"({"kind":"builtin","name":"secret:get","args":3})",
                                  "error: malformed call: args of `secret:get` is not an object"},
                      InPlaceCase{"not json", "error: malformed call: not JSON"}));

TEST(CallRouterReplies, AnOffLoopHandlerThatThrowsIsAnsweredWithAnError) {
    plumwick::testing::FakeBackgroundCalls background;
    HandlerTable builtins;
    // Thrown on the runner, the exception becomes the reply rather than escaping; built-ins say
    // operation where commands say command.
    builtins["secret:get"] = [](const Json&) -> Result<Json> { throw std::runtime_error("bus gone"); };
    CallRouter router({}, std::move(builtins), {.runner = &background, .builtins = {"secret:get"}});
    Answers answers;
    router.handle(kPetPage, R"({"kind":"builtin","name":"secret:get"})", answers.reply());
    background.finish_next();
    EXPECT_EQ(answers.texts, std::vector<std::string>{"error: operation `secret:get` failed: bus gone"});
}
