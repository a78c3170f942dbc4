#pragma once

#include "updater/http_client.hpp"

#include <map>
#include <string>

namespace plumwick::testing {

// Answers from a table of addresses, sending the body as two chunks; any
// other address fails as if nothing answered.
class FakeHttpClient final : public updater::HttpClient {
public:
    std::map<std::string, updater::HttpResponse> answers;

    Result<updater::HttpResponse> get(const updater::HttpRequest& request, std::stop_token,
                                      updater::DownloadProgress* progress) override {
        auto it = answers.find(request.url);
        if (it == answers.end()) return Error{"could not connect"};
        if (progress) {
            progress->started(it->second.body.size());
            progress->chunk(it->second.body.size() / 2);
            progress->chunk(it->second.body.size() - it->second.body.size() / 2);
        }
        return it->second;
    }
};

} // namespace plumwick::testing
