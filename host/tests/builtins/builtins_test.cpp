/*
 * Exercises the app, event, opener and window built-ins in one table against a fake application,
 * page-event sink and URL opener. The fixture registers all four groups once per test. call uses
 * at(), so an unregistered name throws rather than returning an error.
 */
#include "builtins/builtins.hpp"
#include "channel/event_hub.hpp"
#include "fakes/fake_application.hpp"
#include "fakes/fake_page_event_sink.hpp"
#include "fakes/fake_url_opener.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace plumwick;
using plumwick::testing::FakeApplication;
using plumwick::testing::FakePageEventSink;
using plumwick::testing::FakeUrlOpener;
using ::testing::ElementsAre;

namespace {

struct Builtins : ::testing::Test {
    FakeApplication app;
    FakePageEventSink sink;
    EventHub hub{sink};
    FakeUrlOpener opener;
    HandlerTable table = [this] {
        HandlerTable t;
        add_app_builtins(t);
        add_event_builtins(t, app, hub);
        add_opener_builtins(t, opener);
        add_window_builtins(t, app);
        return t;
    }();

    Result<Json> call(const std::string& name, const Json& args = Json::object()) { return table.at(name)(args); }
};

} // namespace

TEST_F(Builtins, AnswerTheApplicationsIdentity) {
    EXPECT_EQ(call("app:version")->get<std::string>(), "0.8.6");
    EXPECT_EQ(call("app:identifier")->get<std::string>(), "com.corvale.plumwick-pet");
}

TEST_F(Builtins, QueryAndChangeThePetWindow) {
    app.pet.position = {1920, 0};
    // The position comes from the line above; the size is the fake window's own.
    EXPECT_EQ(call("window:outer_position")->dump(), R"({"x":1920,"y":0})");
    EXPECT_EQ(call("window:inner_size")->dump(), R"({"width":1920,"height":1080})");
    ASSERT_TRUE(call("window:set_position", {{"x", -1920}, {"y", 0}}));
    ASSERT_TRUE(call("window:set_size", {{"width", 2560}, {"height", 1440}}));
    ASSERT_TRUE(call("window:set_ignore_cursor_events", {{"ignore", true}}));
    // The fake logs each window change as text in call order; an accepted ignore flag appears as
    // ignore_cursor.
    EXPECT_THAT(app.pet.calls, ElementsAre("set_position -1920,0", "set_size 2560x1440", "ignore_cursor"));
}

TEST_F(Builtins, RejectBadArgumentsWithoutTouchingTheWindow) {
    // A fractional x, a negative width and a string in place of a boolean are all refused before
    // the window is touched, so its log stays empty.
    EXPECT_FALSE(call("window:set_position", {{"x", 1.5}, {"y", 0}}));
    EXPECT_FALSE(call("window:set_size", {{"width", -1}, {"height", 10}}));
    EXPECT_FALSE(call("window:set_ignore_cursor_events", {{"ignore", "yes"}}));
    EXPECT_TRUE(app.pet.calls.empty());
}

TEST_F(Builtins, ReportAMissingWindow) {
    app.has_window = false;
    // Without a pet window these built-ins fail rather than silently doing nothing.
    EXPECT_FALSE(call("window:show"));
    EXPECT_FALSE(call("window:is_visible"));
}

TEST_F(Builtins, EmitReachesEveryListenerThroughTheApplication) {
    // The event and its payload arrive at the application's emit unchanged.
    ASSERT_TRUE(call("event:emit", {{"event", "pet-refresh"}, {"payload", {{"a", 1}}}}));
    ASSERT_EQ(app.emitted.size(), 1u);
    EXPECT_EQ(app.emitted[0].event, "pet-refresh");
    EXPECT_EQ(app.emitted[0].payload.dump(), R"({"a":1})");
}

TEST_F(Builtins, OpenOnlyWebAddresses) {
    // Only the https address reaches the opener; the file address is refused.
    EXPECT_TRUE(call("opener:open_url", {{"url", "https://console.example/"}}));
    EXPECT_FALSE(call("opener:open_url", {{"url", "file:///etc/passwd"}}));
    EXPECT_THAT(opener.opened, ElementsAre("https://console.example/"));
}
