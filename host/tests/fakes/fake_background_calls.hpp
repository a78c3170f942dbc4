#pragma once

#include "channel/background_calls.hpp"

#include <deque>
#include <utility>

namespace plumwick::testing {

// Holds background calls until the test runs them, as a worker thread would
// later; `done` then runs at once, standing in for the main loop.
class FakeBackgroundCalls final : public BackgroundCalls {
public:
    void run(std::function<Result<Json>()> work, CallReply done) override {
        pending_.push_back({std::move(work), std::move(done)});
    }

    std::size_t pending() const { return pending_.size(); }

    // Runs the oldest pending call and answers it.
    void finish_next() {
        auto call = std::move(pending_.front());
        pending_.pop_front();
        call.second(call.first());
    }

private:
    std::deque<std::pair<std::function<Result<Json>()>, CallReply>> pending_;
};

} // namespace plumwick::testing
