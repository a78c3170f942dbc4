#pragma once

#include "updater/http_client.hpp"

namespace plumwick::windows_shell {

// GET over WinHTTP, with the system's proxy settings and certificate store.
// Redirects follow the request's allowed schemes; a stop request closes the
// connection, which ends a transfer in progress.
class WinHttpClient final : public updater::HttpClient {
public:
    Result<updater::HttpResponse> get(const updater::HttpRequest& request, std::stop_token stop,
                                      updater::DownloadProgress* progress = nullptr) override;
};

} // namespace plumwick::windows_shell
