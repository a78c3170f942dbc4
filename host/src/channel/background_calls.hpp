#pragma once

#include "core/json.hpp"
#include "core/result.hpp"

#include <functional>

namespace plumwick {

// Answers one call; runs on the main loop, once.
using CallReply = std::function<void(Result<Json>)>;

// Runs calls that may block on another process (a keyring prompt, a slow
// session bus) away from the main loop, so the tray, the shortcut and every
// window operation keep answering meanwhile.
class BackgroundCalls {
public:
    virtual ~BackgroundCalls() = default;
    // Runs `work` away from the main loop, one call after another in the
    // order given, then `done` with its result on the main loop.
    virtual void run(std::function<Result<Json>()> work, CallReply done) = 0;
};

} // namespace plumwick
