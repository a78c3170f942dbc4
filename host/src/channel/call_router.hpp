#pragma once

#include "channel/permissions.hpp"
#include "core/json.hpp"
#include "core/result.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace plumwick {

// Runs one call with its JSON argument object and answers one JSON value.
using CallHandler = std::function<Result<Json>(const Json& args)>;

// Name → handler, for host commands or built-in operations.
using HandlerTable = std::map<std::string, CallHandler, std::less<>>;

// Decodes a call message from the page, checks it against the permission
// gate and runs it. A message is JSON text:
//   {"kind": "command" | "builtin", "name": "...", "args": {...}}
// Malformed messages, refused and unknown calls, and handler failures all
// come back as an error text; nothing a page sends can throw out of here.
class CallRouter {
public:
    CallRouter(HandlerTable commands, HandlerTable builtins);

    Result<Json> handle(const CallOrigin& origin, std::string_view message) const;

private:
    Result<Json> run(const HandlerTable& table, std::string_view kind, const std::string& name,
                     const Json& args) const;

    HandlerTable commands_;
    HandlerTable builtins_;
};

} // namespace plumwick
