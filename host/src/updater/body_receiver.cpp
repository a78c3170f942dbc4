/*
 * Refuses a body above the request's limit, whether by its announced length or by its running byte
 * count, then hands each chunk to the sink or appends it to the response body.
 */
#include "updater/body_receiver.hpp"

#include <string>

namespace plumwick::updater {

Error BodyReceiver::too_large() const {
    return Error{"the answer from " + request_.url + " is larger than the limit of " +
                 std::to_string(request_.max_body_bytes) + " bytes"};
}

Status BodyReceiver::announce(std::optional<uint64_t> content_length) const {
    if (content_length && *content_length > request_.max_body_bytes) return too_large();
    return success();
}

Status BodyReceiver::take(std::span<const uint8_t> chunk) {
    // Compared against the room left rather than by adding to received_, so nothing overflows;
    // received_ never passes the limit, so the subtraction stays non-negative.
    if (chunk.size() > request_.max_body_bytes - received_) return too_large();
    received_ += chunk.size();
    if (request_.sink) return request_.sink->write(chunk);
    response_.body.insert(response_.body.end(), chunk.begin(), chunk.end());
    return success();
}

} // namespace plumwick::updater
