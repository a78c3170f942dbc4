#pragma once

#include "channel/event_hub.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace plumwick::testing {

// Records each delivery as "<event> <payload JSON>".
class FakePageEventSink final : public PageEventSink {
public:
    std::vector<std::string> delivered;

    void deliver(std::string_view event, const std::string& payload_json) override {
        delivered.push_back(std::string(event) + " " + payload_json);
    }
};

} // namespace plumwick::testing
