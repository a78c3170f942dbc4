/*
 * Turns one page message into a call and answers it. decode parses the JSON envelope, checks its
 * shape and applies the permission gate for its kind. run then looks the name up in the command or
 * built-in table and calls the handler through invoke, which turns a thrown std::exception into an
 * error text. The reply form of handle also hands built-ins listed in OffLoopCalls to the
 * background runner, whose reply comes back later.
 */
#include "channel/call_router.hpp"

#include <exception>

namespace plumwick {

namespace {

Result<Json> invoke(const CallHandler& handler, const std::string& kind, const std::string& name, const Json& args) {
    try {
        return handler(args);
    } catch (const std::exception& e) {
        return Error{kind + " `" + name + "` failed: " + e.what()};
    }
}

} // namespace

CallRouter::CallRouter(HandlerTable commands, HandlerTable builtins, OffLoopCalls off_loop)
    : commands_(std::move(commands)), builtins_(std::move(builtins)), off_loop_(std::move(off_loop)) {}

Result<CallRouter::Call> CallRouter::decode(const CallOrigin& origin, std::string_view message) {
    // Parsing without exceptions yields a discarded value on bad text, so malformed input becomes
    // an error instead of a throw.
    Json envelope = Json::parse(message, nullptr, /*allow_exceptions=*/false);
    if (envelope.is_discarded()) return Error{"malformed call: not JSON"};
    if (!envelope.is_object()) return Error{"malformed call: not an object"};

    auto name_it = envelope.find("name");
    if (name_it == envelope.end() || !name_it->is_string()) return Error{"malformed call: no name"};
    // A call without `args` gets an empty object, so handlers can always look keys up.
    Call call{.kind = "", .name = name_it->get<std::string>(), .args = Json::object()};

    if (auto args_it = envelope.find("args"); args_it != envelope.end()) {
        if (!args_it->is_object()) return Error{"malformed call: args of `" + call.name + "` is not an object"};
        call.args = *args_it;
    }

    auto kind_it = envelope.find("kind");
    // A missing or non-string kind becomes empty and is rejected as unknown below, after the
    // permission checks.
    call.kind = kind_it != envelope.end() && kind_it->is_string() ? kind_it->get<std::string>() : "";
    // Commands act on the user's account and machine: only our own page may
    // call them, even if some other document ever got into the window.
    if (call.kind == "command" && !origin.shows_embedded_page) return Error{"command `" + call.name + "` not allowed"};
    if (call.kind == "builtin" && !builtin_permitted(call.name, origin))
        return Error{"operation `" + call.name + "` not allowed"};
    if (call.kind != "command" && call.kind != "builtin")
        return Error{"malformed call: unknown kind of call `" + call.name + "`"};
    return call;
}

Result<Json> CallRouter::handle(const CallOrigin& origin, std::string_view message) const {
    auto call = decode(origin, message);
    if (!call) return call.error();
    return run(*call);
}

void CallRouter::handle(const CallOrigin& origin, std::string_view message, CallReply reply) const {
    auto call = decode(origin, message);
    if (!call) return reply(call.error());
    // Requiring the name in builtins_ as well keeps the find below valid. An off-loop name with no
    // handler runs in place instead and answers "unknown operation".
    const bool off_loop = call->kind == "builtin" && off_loop_.runner != nullptr && off_loop_.builtins.contains(call->name) &&
                          builtins_.contains(call->name);
    if (!off_loop) return reply(run(*call));
    // A copy of the handler: the router may be gone by the time the runner gets to it.
    off_loop_.runner->run(
        [handler = builtins_.find(call->name)->second, call = std::move(call).value()] {
            return invoke(handler, "operation", call.name, call.args);
        },
        std::move(reply));
}

Result<Json> CallRouter::run(const Call& call) const {
    const bool command = call.kind == "command";
    const HandlerTable& table = command ? commands_ : builtins_;
    const std::string kind = command ? "command" : "operation";
    auto it = table.find(call.name);
    // Commands and built-ins live in separate tables, so a command named like a built-in never
    // reaches the built-in's handler.
    if (it == table.end()) return Error{"unknown " + kind + " `" + call.name + "`"};
    return invoke(it->second, kind, call.name, call.args);
}

} // namespace plumwick
