#pragma once

#include "page/embedded_files.hpp"
#include "page/page_source.hpp"
#include "platform/windows/page_engine.hpp"

#include <filesystem>

namespace plumwick {
class UrlOpener;
}

namespace plumwick::windows_shell {

struct WebView2Config {
    PageSource page;
    const EmbeddedFiles& files;
    UrlOpener& opener;
    // The folder WebView2Loader.dll is loaded from: the program's own.
    std::filesystem::path loader_folder;
    // Local storage and the engine's caches, kept across updates.
    std::filesystem::path user_data_folder;
    // The shipped program turns off what a browser offers but a pet does
    // not need (zoom, pinch, browser keys such as F5 or Ctrl+P).
    bool browser_features = false;
};

// The page in WebView2. Fails at once, naming the runtime, when the loader
// is missing or the runtime cannot be started; every call into WebView2
// happens on the window's thread.
Result<std::unique_ptr<PageEngine>> create_webview2_engine(HWND window, PageEngine::Callbacks callbacks,
                                                           const WebView2Config& config);

} // namespace plumwick::windows_shell
