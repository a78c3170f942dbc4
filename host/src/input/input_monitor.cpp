/*
 * Each poll takes a fresh input snapshot, updates the shared typing and clicking flags, emits
 * input-activity on a change, and then lets the click-through step choose the next pause.
 */
#include "input/input_monitor.hpp"

#include "core/application.hpp"
#include "input/input_monitor_clock.hpp"
#include "input/input_monitor_keys.hpp"
#include "input/input_monitor_state.hpp"
#include "input/input_source.hpp"

namespace plumwick {

InputMonitor::InputMonitor(Application& app, InputSource& source, MonitorClock& clock, Shared shared)
    : app_(app),
      source_(source),
      clock_(clock),
      activity_(shared.activity),
      click_through_(app, shared.click_through, clock) {}

std::optional<std::chrono::milliseconds> InputMonitor::poll() {
    ++poll_counter_; // wraps
    // A lost source ends polling without running the click-through step.
    if (source_.snapshot() == InputSource::Snapshot::lost) return std::nullopt;

    const bool typing = scan_typing(source_, poll_counter_);
    const bool clicking = scan_clicking(source_);
    // exchange returns the previous flag, so the event fires only when a flag flips.
    const bool was_typing = activity_.typing.exchange(typing);
    const bool was_clicking = activity_.clicking.exchange(clicking);
    if (typing || clicking) activity_.last_input_seconds.store(clock_.unix_seconds());
    if (typing != was_typing || clicking != was_clicking)
        app_.emit("input-activity", input_activity_json(activity_, clock_.unix_seconds()));

    return click_through_.run(source_);
}

} // namespace plumwick
