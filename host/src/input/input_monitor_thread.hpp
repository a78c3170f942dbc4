#pragma once

#include "core/result.hpp"
#include "input/input_monitor.hpp"

#include <functional>
#include <memory>
#include <stop_token>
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
    std::jthread::native_handle_type native_handle() { return thread_.native_handle(); }
    InputMonitorThread(const InputMonitorThread&) = delete;
    InputMonitorThread& operator=(const InputMonitorThread&) = delete;

private:
    explicit InputMonitorThread(Config config);
    void run(std::stop_token stop);

    Config config_;
    std::jthread thread_;
};

} // namespace plumwick
