#pragma once

#include "channel/background_calls.hpp"
#include "channel/permissions.hpp"
#include "core/json.hpp"
#include "core/result.hpp"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace plumwick {

// Runs one call with its JSON argument object and answers one JSON value.
using CallHandler = std::function<Result<Json>(const Json& args)>;

// Name → handler, for host commands or built-in operations.
using HandlerTable = std::map<std::string, CallHandler, std::less<>>;

// Built-in operations that may block, and where they run instead of in place.
struct OffLoopCalls {
    BackgroundCalls* runner = nullptr;
    std::set<std::string, std::less<>> builtins;
};

// Decodes a call message from the page, checks it against the permission
// gate and runs it. A message is JSON text:
//   {"kind": "command" | "builtin", "name": "...", "args": {...}}
// Malformed messages, refused and unknown calls, and handler failures all
// come back as an error text; nothing a page sends can throw out of here.
class CallRouter {
public:
    CallRouter(HandlerTable commands, HandlerTable builtins, OffLoopCalls off_loop = {});

    // Runs the call in place, whatever it is.
    Result<Json> handle(const CallOrigin& origin, std::string_view message) const;

    // Answers through `reply`: at once, or for an off-loop built-in later,
    // from the main loop, once its runner has run it.
    void handle(const CallOrigin& origin, std::string_view message, CallReply reply) const;

private:
    struct Call {
        std::string kind;
        std::string name;
        Json args;
    };

    static Result<Call> decode(const CallOrigin& origin, std::string_view message);
    Result<Json> run(const Call& call) const;
    Result<Json> run(const HandlerTable& table, std::string_view kind, const std::string& name,
                     const Json& args) const;

    HandlerTable commands_;
    HandlerTable builtins_;
    OffLoopCalls off_loop_;
};

} // namespace plumwick
