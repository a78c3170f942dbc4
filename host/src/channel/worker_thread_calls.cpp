/*
 * Runs queued calls one at a time on a single jthread. run appends a call under the mutex and
 * wakes the thread. serve takes the oldest call, runs it outside the lock and posts its reply back
 * through post_to_loop_. A stop request wakes the waiting thread, which returns without running
 * what is still queued.
 */
#include "channel/worker_thread_calls.hpp"

#include <exception>

namespace plumwick {

WorkerThreadCalls::WorkerThreadCalls(PostToLoop post_to_loop)
    : post_to_loop_(std::move(post_to_loop)), thread_([this](std::stop_token stop) { serve(stop); }) {}

WorkerThreadCalls::~WorkerThreadCalls() {
    thread_.request_stop();
    wake_.notify_all();
}

void WorkerThreadCalls::run(std::function<Result<Json>()> work, CallReply done) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(work), std::move(done)});
    }
    wake_.notify_one();
}

void WorkerThreadCalls::serve(std::stop_token stop) {
    while (true) {
        Call call;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, stop, [this] { return !queue_.empty(); });
            if (stop.stop_requested()) return;
            call = std::move(queue_.front());
            queue_.pop_front();
        }
        Result<Json> result = Error{"the call failed"};
        try {
            result = call.work();
        } catch (const std::exception& e) {
            result = Error{e.what()};
        }
        // mutable lets the reply move the result out instead of copying it.
        post_to_loop_([done = std::move(call.done), result = std::move(result)]() mutable { done(std::move(result)); });
    }
}

} // namespace plumwick
