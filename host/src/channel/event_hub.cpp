/*
 * Delivers events to the page or keeps them until the page listens. publish serializes the payload
 * once, then passes it straight to the sink or appends it to pending_, evicting one event first
 * when the queue is full. listen flushes the queued events of the new name in arrival order.
 */
#include "channel/event_hub.hpp"

#include <algorithm>
#include <map>

namespace plumwick {

void EventHub::publish(std::string_view event, const Json& payload) {
    std::string payload_json = payload.dump();
    if (listened_.contains(event)) {
        sink_.deliver(event, payload_json);
        return;
    }
    // Evicts before appending, so the queue never grows past kQueueLimit.
    if (pending_.size() == kQueueLimit) drop_oldest_of_commonest_name();
    pending_.push_back({std::string(event), std::move(payload_json)});
}

void EventHub::listen(std::string_view event) {
    // Listening twice does nothing, and no event of an already listened name can be pending.
    if (!listened_.emplace(event).second) return;
    std::deque<Pending> still_pending;
    for (auto& p : pending_) {
        if (p.event == event)
            sink_.deliver(p.event, p.payload_json);
        else
            still_pending.push_back(std::move(p));
    }
    pending_.swap(still_pending);
}

void EventHub::drop_oldest_of_commonest_name() {
    std::map<std::string_view, size_t> counts;
    for (const Pending& p : pending_) ++counts[p.event];
    // Ties go to the alphabetically first name, since max_element keeps the first maximum of the
    // ordered map.
    const auto commonest = std::ranges::max_element(counts, {}, [](const auto& entry) { return entry.second; });
    const std::string name(commonest->first);
    pending_.erase(std::ranges::find(pending_, name, &Pending::event));
}

void EventHub::unlisten(std::string_view event) {
    if (auto it = listened_.find(event); it != listened_.end()) listened_.erase(it);
}

} // namespace plumwick
