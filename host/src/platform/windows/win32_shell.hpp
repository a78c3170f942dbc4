#pragma once

#include "core/application.hpp"
#include "channel/call_router.hpp"
#include "channel/event_hub.hpp"
#include "page/page_source.hpp"
#include "platform/windows/page_engine.hpp"

#include <atomic>
#include <functional>
#include <memory>

namespace plumwick::windows_shell {

class PetWindow;
class WebMessageChannel;

// The Win32 window shell: owns the pet window, its page engine, the page's
// command channel and the message loop.
class Win32Shell final : public Application {
public:
    struct Config {
        PageSource page;
        PageEngineFactory engine;
        // Runs once, on the message loop, when the engine fails after startup.
        std::function<void(const Error&)> fatal;
    };

    // Builds the application: creates the pet window and its engine, which
    // starts loading the page. Fails when either cannot be created.
    static Result<std::unique_ptr<Win32Shell>> create(Config config);
    ~Win32Shell() override;

    void serve_calls(const CallRouter& router);
    EventHub& events();
    // `ended` runs on the message loop when the page's renderer process ends unasked.
    void on_page_process_ended(std::function<void()> ended);
    // Loads the start page afresh; message loop only.
    void reload_page();

    // Runs the message loop until the program ends; answers the exit code.
    int run();

    Window* window(std::string_view label) override;
    void emit(std::string_view event, Json payload) override;
    bool request_exit(int code) override;
    [[noreturn]] void exit_now(int code) override;

private:
    explicit Win32Shell(Config config);

    Config config_;
    std::unique_ptr<PetWindow> pet_window_;
    std::unique_ptr<PageEngine> engine_;
    std::unique_ptr<WebMessageChannel> channel_;
    std::unique_ptr<EventHub> events_;
    std::function<void()> page_process_ended_; // message loop only
    std::atomic<int> exit_code_{0};
    DWORD loop_thread_ = 0;
};

} // namespace plumwick::windows_shell
