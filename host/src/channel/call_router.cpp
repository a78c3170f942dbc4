#include "channel/call_router.hpp"

#include <exception>

namespace plumwick {

CallRouter::CallRouter(HandlerTable commands, HandlerTable builtins)
    : commands_(std::move(commands)), builtins_(std::move(builtins)) {}

Result<Json> CallRouter::handle(const CallOrigin& origin, std::string_view message) const {
    Json envelope = Json::parse(message, nullptr, /*allow_exceptions=*/false);
    if (envelope.is_discarded()) return Error{"malformed call: not JSON"};
    if (!envelope.is_object()) return Error{"malformed call: not an object"};

    auto name_it = envelope.find("name");
    if (name_it == envelope.end() || !name_it->is_string()) return Error{"malformed call: no name"};
    const std::string name = name_it->get<std::string>();

    Json args = Json::object();
    if (auto args_it = envelope.find("args"); args_it != envelope.end()) {
        if (!args_it->is_object()) return Error{"malformed call: args of `" + name + "` is not an object"};
        args = *args_it;
    }

    auto kind_it = envelope.find("kind");
    const std::string kind = kind_it != envelope.end() && kind_it->is_string() ? kind_it->get<std::string>() : "";
    // Commands act on the user's account and machine: only our own page may
    // call them, even if some other document ever got into the window.
    if (kind == "command") {
        if (!origin.shows_embedded_page) return Error{"command `" + name + "` not allowed"};
        return run(commands_, "command", name, args);
    }
    if (kind == "builtin") {
        if (!builtin_permitted(name, origin)) return Error{"operation `" + name + "` not allowed"};
        return run(builtins_, "operation", name, args);
    }
    return Error{"malformed call: unknown kind of call `" + name + "`"};
}

Result<Json> CallRouter::run(const HandlerTable& table, std::string_view kind, const std::string& name,
                             const Json& args) const {
    auto it = table.find(name);
    if (it == table.end()) return Error{"unknown " + std::string(kind) + " `" + name + "`"};
    try {
        return it->second(args);
    } catch (const std::exception& e) {
        return Error{std::string(kind) + " `" + name + "` failed: " + e.what()};
    }
}

} // namespace plumwick
