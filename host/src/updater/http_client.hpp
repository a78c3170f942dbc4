#pragma once

#include "core/result.hpp"

#include <cstdint>
#include <optional>
#include <span>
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

// Takes the body of a successful answer as it arrives, instead of memory.
class BodySink {
public:
    virtual ~BodySink() = default;
    // An error stops the transfer and becomes its error.
    virtual Status write(std::span<const uint8_t> chunk) = 0;
};

struct HttpRequest {
    std::string url;
    std::string accept; // the only header sent besides what HTTP itself needs
    // A successful answer's body may not be longer; a longer one, announced
    // or not, ends the transfer with an error.
    uint64_t max_body_bytes = 1 << 20;
    // Where a successful answer's body goes; null keeps it in `HttpResponse::body`.
    BodySink* sink = nullptr;
};

// Plain GET requests over https only, redirects included: an http address is
// refused before anything is sent. Answers any status; fails when no answer
// came (network, TLS, a cancelled transfer) or the body broke the request's
// limit or its sink failed.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual Result<HttpResponse> get(const HttpRequest& request, std::stop_token stop,
                                     DownloadProgress* progress = nullptr) = 0;
};

} // namespace plumwick::updater
