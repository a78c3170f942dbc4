#pragma once

#include "channel/background_calls.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace plumwick {

// Background calls on one worker thread of their own. One thread, not a
// pool: calls on the same store (set, then get) must not overtake each other.
class WorkerThreadCalls final : public BackgroundCalls {
public:
    // Queues a task on the main loop; called from the worker thread.
    using PostToLoop = std::function<void(std::function<void()>)>;

    explicit WorkerThreadCalls(PostToLoop post_to_loop);
    // Waits for the call that is running; calls still queued are dropped unanswered.
    ~WorkerThreadCalls() override;
    WorkerThreadCalls(const WorkerThreadCalls&) = delete;
    WorkerThreadCalls& operator=(const WorkerThreadCalls&) = delete;

    void run(std::function<Result<Json>()> work, CallReply done) override;

private:
    struct Call {
        std::function<Result<Json>()> work;
        CallReply done;
    };

    void serve(std::stop_token stop);

    PostToLoop post_to_loop_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<Call> queue_;
    std::jthread thread_; // last: starts once the queue exists, stops before it goes
};

} // namespace plumwick
