#pragma once

#include "core/run_and_wait.hpp"

#include <functional>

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
auto run_on_main(F work) {
    return run_and_wait(std::move(work), on_main_thread(), post_to_main);
}

} // namespace plumwick::windows_shell
