/*
 * Turns each page message into a router call and posts back the reply, and turns host events into
 * posted messages; both leave as JSON text through the page engine.
 */
#include "platform/windows/web_message_channel.hpp"

#include "core/identity.hpp"
#include "platform/windows/page_engine.hpp"

namespace plumwick::windows_shell {

std::string answer_call(const CallRouter* router, const CallOrigin& origin, std::string_view message) {
    Json id = nullptr;
    Json parsed = Json::parse(message, nullptr, false);
    // The id is echoed only when it is an integer; an unreadable message or a missing id gets
    // null, and a router that is not yet served gets an error.
    if (parsed.is_object() && parsed.contains("id") && parsed["id"].is_number_integer()) id = parsed["id"];
    Result<Json> result = router ? router->handle(origin, message) : Result<Json>(Error{"the host is starting"});
    Json reply = {{"id", id}, {"ok", result.ok()}};
    if (result)
        reply["value"] = std::move(result).value();
    else
        reply["error"] = result.error().message;
    // Invalid UTF-8 in the reply is replaced rather than thrown.
    return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void WebMessageChannel::receive(std::string_view message, std::string_view source) {
    CallOrigin origin{identity::kPetWindowLabel, is_page_uri(source, page_)};
    engine_.post_message(answer_call(router_, origin, message));
}

void WebMessageChannel::deliver(std::string_view event, const std::string& payload_json) {
    Json payload = Json::parse(payload_json, nullptr, false);
    // A payload that is not valid JSON is sent as null, so the event still goes out.
    if (payload.is_discarded()) payload = nullptr;
    Json message = {{"event", event}, {"payload", std::move(payload)}};
    engine_.post_message(message.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace plumwick::windows_shell
