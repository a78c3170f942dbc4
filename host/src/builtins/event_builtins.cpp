/*
 * Registers the page's event built-ins. listen and unlisten decide whether EventHub delivers a
 * name at once or keeps it queued. emit hands a named event and its payload to the Application.
 * Each handler answers null on success or returns the argument error.
 */
#include "builtins/builtins.hpp"

#include "channel/args.hpp"
#include "channel/event_hub.hpp"
#include "core/application.hpp"

namespace plumwick {

void add_event_builtins(HandlerTable& table, Application& app, EventHub& events) {
    table["event:listen"] = [&events](const Json& a) -> Result<Json> {
        auto event = args::string(a, "event", "event:listen");
        if (!event) return event.error();
        events.listen(*event);
        return Json(nullptr);
    };
    table["event:unlisten"] = [&events](const Json& a) -> Result<Json> {
        auto event = args::string(a, "event", "event:unlisten");
        if (!event) return event.error();
        events.unlisten(*event);
        return Json(nullptr);
    };
    table["event:emit"] = [&app](const Json& a) -> Result<Json> {
        auto event = args::string(a, "event", "event:emit");
        if (!event) return event.error();
        // A call without `payload` emits null rather than failing.
        app.emit(*event, a.contains("payload") ? a["payload"] : Json(nullptr));
        return Json(nullptr);
    };
}

} // namespace plumwick
