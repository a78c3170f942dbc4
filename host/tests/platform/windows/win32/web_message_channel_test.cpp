/*
 * Drives WebMessageChannel with a RecordingEngine that parses each posted string into Json, so the
 * tests compare whole replies. A channel built over kPage gets a CallRouter from make_router
 * through serve. It is then fed raw message text, along with the origin it came from, through
 * receive. Replies and events both come out through post_message in call order. The tests cover
 * success, handler errors, unknown names, unparsable text, the origin check for builtins, and
 * events sent with deliver.
 */
#include "platform/windows/page_engine.hpp"
#include "platform/windows/web_message_channel.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace plumwick;
using namespace plumwick::windows_shell;

namespace {

class RecordingEngine final : public PageEngine {
public:
    void post_message(const std::string& json) override { posted.push_back(Json::parse(json)); }
    void resize(RECT) override {}
    void reload() override {}
    std::vector<Json> posted;
};

const PageSource kPage{"plumwick://pet/index.html", "plumwick://pet"};

CallRouter make_router() {
    // "echo" returns its args unchanged. "fail" always returns an error whose non-ASCII text must
    // reach the reply unchanged. The builtins table is separate so that the origin check can be
    // tested on its own.
    HandlerTable commands{{"echo", [](const Json& args) -> Result<Json> { return args; }},
                          {"fail", [](const Json&) -> Result<Json> { return Error{"\u5931\u8d25 \U0001F4A5"}; }}};
    HandlerTable builtins{{"app:version", [](const Json&) -> Result<Json> { return Json("0.8.6"); }}};
    return CallRouter(std::move(commands), std::move(builtins));
}

} // namespace

TEST(WebMessageChannel, AnswersEachCallWithItsIdAsData) {
    RecordingEngine engine;
    WebMessageChannel channel(engine, kPage);
    CallRouter router = make_router();
    channel.serve(router);

    channel.receive(R"({"id":7,"kind":"command","name":"echo","args":{"text":"李雷 🐾"}})", "plumwick://pet/index.html");
    channel.receive(R"({"id":8,"kind":"command","name":"fail","args":{}})", "plumwick://pet/");
    channel.receive(R"({"id":9,"kind":"command","name":"missing","args":{}})", "plumwick://pet/");
    // Text that can't be parsed still gets a reply: with no id to read, the id is null and ok is
    // false.
    channel.receive("not json", "plumwick://pet/");

    // Four inputs give four replies. An unknown name and unparsable text are answered with ok
    // false, not dropped.
    ASSERT_EQ(engine.posted.size(), 4u);
    EXPECT_EQ(engine.posted[0], Json::parse(R"({"id":7,"ok":true,"value":{"text":"李雷 🐾"}})"));
    EXPECT_EQ(engine.posted[1], Json::parse(R"({"id":8,"ok":false,"error":"失败 💥"})"));
    EXPECT_EQ(engine.posted[2]["ok"], false);
    EXPECT_EQ(engine.posted[3]["id"], nullptr);
    EXPECT_EQ(engine.posted[3]["ok"], false);
}

TEST(WebMessageChannel, OnlyOurOwnPageMayUseBuiltIns) {
    RecordingEngine engine;
    WebMessageChannel channel(engine, kPage);
    CallRouter router = make_router();
    channel.serve(router);
    const std::string call = R"({"id":1,"kind":"builtin","name":"app:version","args":{}})";
    channel.receive(call, "plumwick://pet/index.html");
    // Only the first origin matches kPage. The other three differ by scheme, by a host that only
    // begins with "pet", and by being a file URI, and each must be refused.
    channel.receive(call, "https://evil.example/");
    channel.receive(call, "plumwick://pet.evil/");
    channel.receive(call, "file:///C:/index.html");
    ASSERT_EQ(engine.posted.size(), 4u);
    EXPECT_EQ(engine.posted[0]["ok"], true);
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(engine.posted[i]["ok"], false) << i;
}

TEST(WebMessageChannel, SendsEventsAsNameAndPayload) {
    RecordingEngine engine;
    WebMessageChannel channel(engine, kPage);
    // The payload is given as JSON text and must arrive as a JSON value, not as a string: the
    // object stays an object, and "tasks" becomes the string tasks.
    channel.deliver("input-activity", R"({"isTyping":true,"isClicking":false,"idleSeconds":0})");
    channel.deliver("tray-action", R"("tasks")");
    ASSERT_EQ(engine.posted.size(), 2u);
    EXPECT_EQ(engine.posted[0],
              Json::parse(R"({"event":"input-activity","payload":{"isTyping":true,"isClicking":false,"idleSeconds":0}})"));
    EXPECT_EQ(engine.posted[1], Json::parse(R"({"event":"tray-action","payload":"tasks"})"));
}
