#pragma once

#include "page/embedded_files.hpp"
#include "page/page_request.hpp"
#include "platform/windows/webview2.hpp"

#include <string>
#include <string_view>

namespace plumwick::windows_shell {

// Answers one request for the page's own origin from the embedded files:
// 200 with the file and its Content-Type, or 404. Requests for other
// addresses are left to the engine.
HRESULT serve_embedded_file(ICoreWebView2Environment* environment, ICoreWebView2WebResourceRequestedEventArgs* args,
                            const EmbeddedFiles& files, const PageSource& page);

} // namespace plumwick::windows_shell
