#pragma once

#include "core/result.hpp"

#include <functional>
#include <future>
#include <memory>
#include <type_traits>

namespace plumwick::windows_shell {

// Records the calling thread as the one that runs the message loop and
// creates the queue that carries work to it.
void adopt_main_thread();

// True on the thread that runs the message loop.
bool on_main_thread();

// Queues work on the message loop and returns at once; false when the queue
// is gone (the loop has ended).
bool post_to_main(std::function<void()> work);

// Runs `work` on the message loop and waits for its result; runs it directly
// when already there.
template <typename F>
auto run_on_main(F work) -> std::invoke_result_t<F> {
    using R = std::invoke_result_t<F>;
    if (on_main_thread()) return work();
    auto task = std::make_shared<std::packaged_task<R()>>(std::move(work));
    auto result = task->get_future();
    if (!post_to_main([task] { (*task)(); })) return R(Error{"the event loop has ended"});
    return result.get();
}

} // namespace plumwick::windows_shell
