#pragma once

#include "core/result.hpp"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace plumwick::windows_shell {

// The web engine that shows the page inside the pet window: WebView2 in the
// shipped program, a stand-in in the test build. Used on the message loop only.
class PageEngine {
public:
    struct Callbacks {
        // A web message from the page, with the address of the document that sent it.
        std::function<void(const std::string& message, const std::string& source)> message;
        std::function<void()> page_load_started;
        // Raised when the engine fails after it was created; the program cannot go on.
        std::function<void(const Error&)> failed;
        // The page's renderer process ended without the program asking for it; the engine lives on.
        std::function<void()> page_process_ended;
    };

    virtual ~PageEngine() = default;
    // Sends a JSON text to the page as a web message.
    virtual void post_message(const std::string& json) = 0;
    // Keeps the page covering the window's client area.
    virtual void resize(RECT client) = 0;
    // Loads the start page afresh.
    virtual void reload() = 0;
};

using PageEngineFactory = std::function<Result<std::unique_ptr<PageEngine>>(HWND window, PageEngine::Callbacks)>;

} // namespace plumwick::windows_shell
