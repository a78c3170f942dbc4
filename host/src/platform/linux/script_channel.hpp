#pragma once

#include "channel/event_hub.hpp"

typedef struct _JSCValue JSCValue;
typedef struct _WebKitScriptMessageReply WebKitScriptMessageReply;
typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef int gboolean;

namespace plumwick {
class CallRouter;
}

namespace plumwick::linux_shell {

class PetWindow;

// The page's command channel on the pet window: calls arrive through the
// script-message handler `plumwick` and are answered through its reply
// (as data, never as code); events go to the page as arguments of a
// function call.
class ScriptChannel final : public PageEventSink {
public:
    explicit ScriptChannel(PetWindow& window);
    ~ScriptChannel() override;
    ScriptChannel(const ScriptChannel&) = delete;
    ScriptChannel& operator=(const ScriptChannel&) = delete;

    void serve(const CallRouter& router) { router_ = &router; }

    void deliver(std::string_view event, const std::string& payload_json) override;

private:
    static gboolean on_call(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                            ScriptChannel* self);

    PetWindow& window_;
    const CallRouter* router_ = nullptr;
};

} // namespace plumwick::linux_shell
