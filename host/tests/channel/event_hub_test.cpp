/*
 * Tests how EventHub hands published events to a page sink. An event whose name the page already
 * listens to goes straight to the sink. Any other event waits until listen is called for its name.
 * page_reset forgets every earlier listen, so a reloaded page must listen again. While events
 * wait, the total kept is capped at kQueueLimit, but a flood under one name does not push out
 * events under other names. The fake sink records each delivery as the name, a space, then the
 * payload's JSON text.
 */
#include "channel/event_hub.hpp"
#include "fakes/fake_page_event_sink.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace plumwick;
using plumwick::testing::FakePageEventSink;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(EventHub, DeliversAtOnceToANameThePageListensTo) {
    FakePageEventSink sink;
    EventHub hub(sink);
    hub.listen("tray-action");
    // The payload is a JSON string, so the sink records it with quotes.
    hub.publish("tray-action", "tasks");
    EXPECT_THAT(sink.delivered, ElementsAre("tray-action \"tasks\""));
}

TEST(EventHub, KeepsEventsUntilThePageListensForTheirName) {
    FakePageEventSink sink;
    EventHub hub(sink);
    hub.publish("input-activity", Json{{"isTyping", true}});
    hub.publish("tray-action", "show");
    hub.publish("input-activity", Json{{"isTyping", false}});
    EXPECT_THAT(sink.delivered, IsEmpty());

    // Listening releases only the events queued under this name, in the order they were published;
    // the tray-action event stays queued.
    hub.listen("input-activity");
    EXPECT_THAT(sink.delivered,
                ElementsAre(R"(input-activity {"isTyping":true})", R"(input-activity {"isTyping":false})"));
    hub.listen("tray-action");
    EXPECT_EQ(sink.delivered.back(), "tray-action \"show\"");
    // A second listen on a name already heard replays nothing, so the count stays at three.
    hub.listen("tray-action");
    EXPECT_EQ(sink.delivered.size(), 3u);
}

TEST(EventHub, AReloadedPageListensAfreshAndGetsWhatWasSentMeanwhile) {
    FakePageEventSink sink;
    EventHub hub(sink);
    hub.listen("cursor-pet-enter");
    // After the reset the earlier listen no longer counts, so the next publish is queued rather
    // than delivered.
    hub.page_reset();
    // nullptr is published as JSON null, which is how the sink records it.
    hub.publish("cursor-pet-enter", nullptr);
    EXPECT_THAT(sink.delivered, IsEmpty());
    hub.listen("cursor-pet-enter");
    EXPECT_THAT(sink.delivered, ElementsAre("cursor-pet-enter null"));
}

TEST(EventHub, KeepsOnlyTheNewestEventsWhileNobodyListens) {
    FakePageEventSink sink;
    EventHub hub(sink);
    // Publishing kQueueLimit + 5 ticks drops the five oldest (0 to 4), so the replay starts at
    // "tick 5".
    for (int i = 0; i < int(EventHub::kQueueLimit) + 5; ++i) hub.publish("tick", i);
    hub.listen("tick");
    ASSERT_EQ(sink.delivered.size(), EventHub::kQueueLimit);
    EXPECT_EQ(sink.delivered.front(), "tick 5");
}

TEST(EventHub, AFloodOfOneEventDoesNotPushOutTheOthers) {
    FakePageEventSink sink;
    EventHub hub(sink);
    hub.publish("tray-action", "show");
    // This publishes 3 × kQueueLimit input-activity events between the two others. The total kept
    // is still kQueueLimit, yet tray-action and updater-reply survive. Only input-activity lost
    // entries, and its newest value, 3 × kQueueLimit − 1, comes last.
    for (int i = 0; i < int(EventHub::kQueueLimit) * 3; ++i) hub.publish("input-activity", i);
    hub.publish("updater-reply", 1);
    hub.listen("tray-action");
    hub.listen("updater-reply");
    hub.listen("input-activity");
    ASSERT_EQ(sink.delivered.size(), EventHub::kQueueLimit);
    EXPECT_EQ(sink.delivered[0], "tray-action \"show\"");
    EXPECT_EQ(sink.delivered[1], "updater-reply 1");
    EXPECT_EQ(sink.delivered.back(), "input-activity " + std::to_string(EventHub::kQueueLimit * 3 - 1));
}
