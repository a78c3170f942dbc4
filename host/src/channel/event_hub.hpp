#pragma once

#include "core/json.hpp"

#include <deque>
#include <set>
#include <string>
#include <string_view>

namespace plumwick {

// Where events reach the page.
class PageEventSink {
public:
    virtual ~PageEventSink() = default;
    virtual void deliver(std::string_view event, const std::string& payload_json) = 0;
};

// Hands host events to the page. An event whose name the page does not
// listen to yet is kept and delivered when the page starts listening, so
// events sent while the page loads are not lost. At most kQueueLimit are
// kept; when full, the oldest event of the name holding most places goes,
// so a flood of one event cannot push out the others.
// Used from the event loop only.
class EventHub {
public:
    static constexpr size_t kQueueLimit = 64;

    explicit EventHub(PageEventSink& sink) : sink_(sink) {}

    void publish(std::string_view event, const Json& payload);
    void listen(std::string_view event);
    void unlisten(std::string_view event);

    // A new page is loading: it listens to nothing yet.
    void page_reset() { listened_.clear(); }

private:
    struct Pending {
        std::string event;
        std::string payload_json;
    };

    void drop_oldest_of_commonest_name();

    PageEventSink& sink_;
    std::set<std::string, std::less<>> listened_;
    std::deque<Pending> pending_;
};

} // namespace plumwick
