#pragma once

#include "channel/call_router.hpp"
#include "channel/event_hub.hpp"
#include "page/page_source.hpp"

#include <string>
#include <string_view>

namespace plumwick::windows_shell {

class PageEngine;

// The page's command channel over web messages. A call arrives as
// `{"id": n, "kind": ..., "name": ..., "args": {...}}` and is answered with a
// posted message `{"id": n, "ok": true, "value": ...}` or
// `{"id": n, "ok": false, "error": "..."}`; events go out as
// `{"event": name, "payload": ...}`. Replies are data, never script.
class WebMessageChannel final : public PageEventSink {
public:
    WebMessageChannel(PageEngine& engine, PageSource page) : engine_(engine), page_(std::move(page)) {}

    void serve(const CallRouter& router) { router_ = &router; }

    // A message from the document at `source`; only our own page may use
    // the gated built-ins.
    void receive(std::string_view message, std::string_view source);

    void deliver(std::string_view event, const std::string& payload_json) override;

private:
    PageEngine& engine_;
    PageSource page_;
    const CallRouter* router_ = nullptr;
};

// The reply to one call message; exposed for tests.
std::string answer_call(const CallRouter* router, const CallOrigin& origin, std::string_view message);

} // namespace plumwick::windows_shell
