#pragma once

#include "channel/call_router.hpp"
#include "channel/event_hub.hpp"
#include "core/application.hpp"
#include "page/embedded_files.hpp"
#include "page/page_source.hpp"
#include "window/input_region.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

typedef struct _WebKitWebContext WebKitWebContext;

namespace plumwick {
class UrlOpener;
struct ClickThroughSettings;
}

namespace plumwick::linux_shell {

class PetWindow;
class ScriptChannel;

// The GTK + WebKitGTK window shell: owns the web context, the pet window,
// the page's command channel and the event loop.
class GtkShell final : public Application {
public:
    struct Config {
        PageSource page;
        EmbeddedFiles files;
        UrlOpener& opener;
        ClickThroughBy click_through_by;
        // The page's click-through reports; outlives the shell.
        const ClickThroughSettings& click_through;
    };

    // Builds the application: creates the pet window, which starts loading the page.
    explicit GtkShell(Config config);
    ~GtkShell() override;

    // Calls from the page are answered by `router` from now on.
    void serve_calls(const CallRouter& router);
    EventHub& events();
    // The pet's X window once realised; main loop only.
    std::optional<uint32_t> pet_x_window() const;

    // `ended` runs on the main loop when the page's web process ends unasked.
    void on_web_process_ended(std::function<void()> ended);
    // Loads the start page afresh; main loop only.
    void reload_page();

    // Runs the event loop until the program ends; answers the exit code.
    int run();

    Window* window(std::string_view label) override;
    void emit(std::string_view event, Json payload) override;
    bool request_exit(int code) override;
    [[noreturn]] void exit_now(int code) override;

private:
    Config config_;
    WebKitWebContext* context_ = nullptr;
    std::unique_ptr<PetWindow> pet_window_;
    std::unique_ptr<ScriptChannel> channel_;
    std::unique_ptr<EventHub> events_;
    std::function<void()> web_process_ended_; // main loop only
    std::atomic<int> exit_code_{0};
    bool quitting_ = false; // main loop only

    static constexpr unsigned kStorageGraceMs = 400;
};

} // namespace plumwick::linux_shell
