#pragma once

#include "core/result.hpp"

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace plumwick::updater {

struct HttpResponse {
    long status = 0;
    std::vector<uint8_t> body;
};

// Hears how the body of a successful (2xx) answer arrives.
class DownloadProgress {
public:
    virtual ~DownloadProgress() = default;
    virtual void started(std::optional<uint64_t> content_length) = 0;
    virtual void chunk(size_t length) = 0;
    virtual void finished() = 0;
};

// Which address schemes a request may use, redirects included.
enum class AllowedSchemes { https, http_and_https };

struct HttpRequest {
    std::string url;
    std::string accept; // the only header sent besides what HTTP itself needs
    AllowedSchemes schemes = AllowedSchemes::https;
};

// Plain GET requests. Answers any status; fails only when no answer came
// (network, TLS, a cancelled transfer).
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual Result<HttpResponse> get(const HttpRequest& request, std::stop_token stop,
                                     DownloadProgress* progress = nullptr) = 0;
};

} // namespace plumwick::updater
