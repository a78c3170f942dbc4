#pragma once

#include "core/result.hpp"
#include "updater/http_client.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace plumwick::updater {

// What every HTTP client does with a successful answer's body: holds it to
// the request's size limit, and hands it to the request's sink or keeps it
// in the response.
class BodyReceiver {
public:
    BodyReceiver(const HttpRequest& request, HttpResponse& response) : request_(request), response_(response) {}

    // The length the answer announces, when it does: refused above the limit
    // before a byte is taken.
    Status announce(std::optional<uint64_t> content_length) const;
    Status take(std::span<const uint8_t> chunk);

private:
    Error too_large() const;

    const HttpRequest& request_;
    HttpResponse& response_;
    uint64_t received_ = 0;
};

} // namespace plumwick::updater
