/*
 * Runs the input monitor on a thread of its own: start builds the handle and launches run, which
 * polls, sleeps for the pause each poll returns, and ends when the source is lost or the
 * destructor sets stopping_ and wakes it. run reaches the handle through a raw pointer, and the
 * destructor's join keeps the handle alive until the thread is done.
 */
#include "input/input_monitor_thread.hpp"

#include "input/input_monitor_clock.hpp"
#include "input/input_source.hpp"

#include <system_error>

namespace plumwick {

InputMonitorThread::InputMonitorThread(Config config) : config_(std::move(config)) {}

Result<std::unique_ptr<InputMonitorThread>> InputMonitorThread::start(Config config) {
    std::unique_ptr<InputMonitorThread> handle(new InputMonitorThread(std::move(config)));
    try {
        // If thread creation throws, handle is destroyed with thread_ still empty, so the
        // destructor skips the join.
        handle->thread_ = std::thread([raw = handle.get()] { raw->run(); });
    } catch (const std::system_error& e) {
        return Error{std::string("cannot start the input monitor thread: ") + e.what()};
    }
    return handle;
}

InputMonitorThread::~InputMonitorThread() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so the flag cannot change between the waiting thread's predicate
        // check and its wait, which would lose the wakeup.
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool InputMonitorThread::pause_or_stop(std::chrono::milliseconds pause) {
    std::unique_lock lock(mutex_);
    // The predicate is checked before any waiting, so a stop set during a poll ends the loop at
    // once; the result is the predicate's value, true only when stopping.
    return wake_.wait_for(lock, pause, [this] { return stopping_; });
}

void InputMonitorThread::run() {
    InputMonitor monitor(config_.app, *config_.source, *config_.clock, config_.shared);
    for (;;) {
        std::optional<std::chrono::milliseconds> pause;
        try {
            pause = monitor.poll();
        } catch (...) {
            // Nothing of a single poll is worth ending the monitor for; the next poll starts afresh.
            pause = ClickThroughStep::kFarPause;
        }
        // No pause from poll: source_lost runs once and the thread ends, leaving the destructor a
        // finished thread to join.
        if (!pause) {
            if (config_.source_lost) config_.source_lost();
            return;
        }
        if (pause_or_stop(*pause)) return;
    }
}

} // namespace plumwick
