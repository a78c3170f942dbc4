#pragma once

#include "core/result.hpp"

#include <future>
#include <memory>
#include <type_traits>
#include <utility>

namespace plumwick {

// Runs `work` on an event loop and waits for its result: directly when the
// caller is on the loop already, else through `post`, which queues a task
// there and answers false when the loop can take no more work (then the
// result is an error). `work` answers a Result.
template <typename Work, typename Post>
auto run_and_wait(Work work, bool on_loop, Post post) -> std::invoke_result_t<Work> {
    using R = std::invoke_result_t<Work>;
    if (on_loop) return work();
    auto task = std::make_shared<std::packaged_task<R()>>(std::move(work));
    auto result = task->get_future();
    if (!post([task] { (*task)(); })) return R(Error{"the event loop has ended"});
    return result.get();
}

} // namespace plumwick
