#pragma once

#include "core/run_and_wait.hpp"

#include <functional>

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
auto run_on_main(F work) {
    return run_and_wait(std::move(work), on_main_thread(), [](std::function<void()> task) {
        post_to_main(std::move(task));
        return true;
    });
}

} // namespace plumwick::linux_shell
