/*
 * Builds the WebView2 page engine factory, fixing its configuration once from the services and the
 * program's folders.
 */
#include "platform/windows/page_engine_choice.hpp"
#include "platform/windows/program_paths.hpp"
#include "platform/windows/webview2_engine.hpp"

#include <memory>

namespace plumwick::windows_shell {

PageEngineFactory page_engine_factory(const PageEngineServices& services) {
    // The shared pointer gives every copy of the returned factory one configuration, which lives
    // as long as the last copy.
    auto config = std::make_shared<WebView2Config>(WebView2Config{
        .page = services.page,
        .files = services.files,
        .opener = services.opener,
        .loader_folder = program_folder(),
        .user_data_folder = local_user_data_folder(),
    });
    return [config](HWND window, PageEngine::Callbacks callbacks) {
        return create_webview2_engine(window, std::move(callbacks), *config);
    };
}

} // namespace plumwick::windows_shell
