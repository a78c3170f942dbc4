#pragma once

#include "updater/http_client.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plumwick::testing {

// Records the start and the end of a download, with the bytes counted in between.
class FakeDownloadProgress final : public updater::DownloadProgress {
public:
    std::vector<std::string> events;

    void started(std::optional<uint64_t> length) override {
        events.push_back("started " + (length ? std::to_string(*length) : std::string("unknown")));
    }
    void chunk(size_t length) override { received += length; }
    void finished() override { events.push_back("finished after " + std::to_string(received)); }

private:
    size_t received = 0;
};

} // namespace plumwick::testing
