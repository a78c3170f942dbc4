#include "input/input_monitor_thread.hpp"

#include "input/input_monitor_clock.hpp"
#include "input/input_source.hpp"

#include <condition_variable>
#include <mutex>
#include <system_error>

namespace plumwick {

InputMonitorThread::InputMonitorThread(Config config) : config_(std::move(config)) {}

Result<std::unique_ptr<InputMonitorThread>> InputMonitorThread::start(Config config) {
    std::unique_ptr<InputMonitorThread> handle(new InputMonitorThread(std::move(config)));
    try {
        handle->thread_ = std::jthread([raw = handle.get()](std::stop_token stop) { raw->run(stop); });
    } catch (const std::system_error& e) {
        return Error{std::string("cannot start the input monitor thread: ") + e.what()};
    }
    return handle;
}

InputMonitorThread::~InputMonitorThread() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
}

void InputMonitorThread::run(std::stop_token stop) {
    InputMonitor monitor(config_.app, *config_.source, *config_.clock, config_.shared);
    std::mutex mutex;
    std::condition_variable_any wake;
    while (!stop.stop_requested()) {
        std::optional<std::chrono::milliseconds> pause;
        try {
            pause = monitor.poll();
        } catch (...) {
            // Nothing of a single poll is worth ending the monitor for; the next poll starts afresh.
            pause = ClickThroughStep::kFarPause;
        }
        if (!pause) {
            if (config_.source_lost) config_.source_lost();
            return;
        }
        std::unique_lock lock(mutex);
        wake.wait_for(lock, stop, *pause, [] { return false; });
    }
}

} // namespace plumwick
