#pragma once

#include "core/result.hpp"
#include "input/input_monitor.hpp"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace plumwick {

class InputSource;
class MonitorClock;

// The input monitor's own thread. It polls from the moment it starts, with
// no initial delay, for the life of the process; destroying the handle
// (when the program ends) stops it and waits for it.
class InputMonitorThread {
public:
    struct Config {
        Application& app;
        InputMonitor::Shared shared;
        std::unique_ptr<InputSource> source;
        std::unique_ptr<MonitorClock> clock;
        // Called once, on the monitor's thread, when the source is lost; the
        // thread ends after it.
        std::function<void()> source_lost;
    };

    static Result<std::unique_ptr<InputMonitorThread>> start(Config config);

    ~InputMonitorThread();

    // For naming the thread where the system allows it.
    std::thread::native_handle_type native_handle() { return thread_.native_handle(); }
    InputMonitorThread(const InputMonitorThread&) = delete;
    InputMonitorThread& operator=(const InputMonitorThread&) = delete;

private:
    explicit InputMonitorThread(Config config);
    void run();
    // Sleeps for `pause` unless a stop comes first; true when stopping.
    bool pause_or_stop(std::chrono::milliseconds pause);

    Config config_;
    // A plain flag under a mutex, not a stop token: with mingw's threads under
    // Wine, a timed wait on a stop token sometimes never returned, so the
    // program hung as it ended.
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace plumwick
