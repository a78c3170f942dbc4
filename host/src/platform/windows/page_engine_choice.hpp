#pragma once

#include "page/embedded_files.hpp"
#include "page/page_source.hpp"
#include "platform/windows/page_engine.hpp"

namespace plumwick {
class UrlOpener;
}

namespace plumwick::windows_shell {

struct PageEngineServices {
    PageSource page;
    const EmbeddedFiles& files;
    UrlOpener& opener;
};

// The engine this build shows the page with: WebView2, or in the test build
// a stand-in that carries the page's messages to a test over loopback.
// `services` must outlive every engine the factory makes.
PageEngineFactory page_engine_factory(const PageEngineServices& services);

} // namespace plumwick::windows_shell
