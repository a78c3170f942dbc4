#pragma once

#include "updater/http_client.hpp"

#include <string>

namespace plumwick::linux_shell {

// GET requests through libcurl: certificate checks on, no proxy, no time-out,
// redirects followed within the allowed schemes. A stop request ends a
// transfer within about a second.
class CurlHttpClient final : public updater::HttpClient {
public:
    // `certificate_authority`: a PEM file trusted instead of the system's
    // authorities (test builds), or empty.
    explicit CurlHttpClient(std::string certificate_authority = {});

    Result<updater::HttpResponse> get(const updater::HttpRequest& request, std::stop_token stop,
                                      updater::DownloadProgress* progress = nullptr) override;

private:
    std::string certificate_authority_;
};

} // namespace plumwick::linux_shell
