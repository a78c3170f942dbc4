#include "core/event_hub.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace plumwick;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct RecordingSink final : PageEventSink {
    std::vector<std::string> delivered;
    void deliver(std::string_view event, const std::string& payload_json) override {
        delivered.push_back(std::string(event) + " " + payload_json);
    }
};

} // namespace

TEST(EventHub, DeliversAtOnceToANameThePageListensTo) {
    RecordingSink sink;
    EventHub hub(sink);
    hub.listen("tray-action");
    hub.publish("tray-action", "tasks");
    EXPECT_THAT(sink.delivered, ElementsAre("tray-action \"tasks\""));
}

TEST(EventHub, KeepsEventsUntilThePageListensForTheirName) {
    RecordingSink sink;
    EventHub hub(sink);
    hub.publish("input-activity", Json{{"isTyping", true}});
    hub.publish("tray-action", "show");
    hub.publish("input-activity", Json{{"isTyping", false}});
    EXPECT_THAT(sink.delivered, IsEmpty());

    hub.listen("input-activity");
    EXPECT_THAT(sink.delivered,
                ElementsAre(R"(input-activity {"isTyping":true})", R"(input-activity {"isTyping":false})"));
    hub.listen("tray-action");
    EXPECT_EQ(sink.delivered.back(), "tray-action \"show\"");
    hub.listen("tray-action");
    EXPECT_EQ(sink.delivered.size(), 3u);
}

TEST(EventHub, AReloadedPageListensAfreshAndGetsWhatWasSentMeanwhile) {
    RecordingSink sink;
    EventHub hub(sink);
    hub.listen("cursor-pet-enter");
    hub.page_reset();
    hub.publish("cursor-pet-enter", nullptr);
    EXPECT_THAT(sink.delivered, IsEmpty());
    hub.listen("cursor-pet-enter");
    EXPECT_THAT(sink.delivered, ElementsAre("cursor-pet-enter null"));
}

TEST(EventHub, KeepsOnlyTheNewestEventsWhileNobodyListens) {
    RecordingSink sink;
    EventHub hub(sink);
    for (int i = 0; i < int(EventHub::kQueueLimit) + 5; ++i) hub.publish("tick", i);
    hub.listen("tick");
    ASSERT_EQ(sink.delivered.size(), EventHub::kQueueLimit);
    EXPECT_EQ(sink.delivered.front(), "tick 5");
}
