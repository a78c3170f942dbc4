#pragma once

#include "updater/http_client.hpp"

#include <string>

namespace plumwick::linux_shell {

// GET requests through libcurl: https only, redirects included; certificate
// checks on, no proxy, no time-out. A stop request ends a transfer within
// about a second.
class CurlHttpClient final : public updater::HttpClient {
public:
    // `certificate_authority`: the PEM text of the one authority trusted
    // instead of the system's (test builds), or empty.
    explicit CurlHttpClient(std::string certificate_authority = {});

    Result<updater::HttpResponse> get(const updater::HttpRequest& request, std::stop_token stop,
                                      updater::DownloadProgress* progress = nullptr) override;

private:
    std::string certificate_authority_;
};

} // namespace plumwick::linux_shell
