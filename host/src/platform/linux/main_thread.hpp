#pragma once

#include <functional>
#include <future>
#include <type_traits>

namespace plumwick::linux_shell {

// Records the calling thread as the one that runs the GLib main loop.
void adopt_main_thread();

// True on the thread that runs (or will run) the GLib main loop.
bool on_main_thread();

// Queues work on the main loop and returns at once.
void post_to_main(std::function<void()> work);

// Runs `work` on the main loop and waits for its result; runs it directly
// when already there.
template <typename F>
auto run_on_main(F work) -> std::invoke_result_t<F> {
    using R = std::invoke_result_t<F>;
    if (on_main_thread()) return work();
    auto task = std::make_shared<std::packaged_task<R()>>(std::move(work));
    auto result = task->get_future();
    post_to_main([task] { (*task)(); });
    return result.get();
}

} // namespace plumwick::linux_shell
