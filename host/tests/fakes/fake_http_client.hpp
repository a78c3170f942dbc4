#pragma once

#include "updater/body_receiver.hpp"
#include "updater/http_client.hpp"

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace plumwick::testing {

// Answers from a table of addresses, sending the body as two chunks through
// the same size limit and sink as a real client; `silent` addresses answer
// nothing until the transfer is stopped; any other address fails as if
// nothing answered.
class FakeHttpClient final : public updater::HttpClient {
public:
    std::map<std::string, updater::HttpResponse> answers;
    std::set<std::string> silent;

    Result<updater::HttpResponse> get(const updater::HttpRequest& request, std::stop_token stop,
                                      updater::DownloadProgress* progress) override {
        if (silent.contains(request.url)) {
            std::mutex mutex;
            std::unique_lock lock(mutex);
            std::condition_variable_any().wait(lock, stop, [] { return false; });
            return Error{"the transfer was cancelled"};
        }
        auto it = answers.find(request.url);
        if (it == answers.end()) return Error{"could not connect"};
        const std::vector<uint8_t>& body = it->second.body;
        updater::HttpResponse response{it->second.status, {}};
        updater::BodyReceiver receiver(request, response);
        if (Status announced = receiver.announce(body.size()); !announced) return announced.error();
        if (progress) progress->started(body.size());
        const size_t half = body.size() / 2;
        for (auto piece : {std::span(body).first(half), std::span(body).subspan(half)}) {
            if (Status taken = receiver.take(piece); !taken) return taken.error();
            if (progress) progress->chunk(piece.size());
        }
        return response;
    }
};

} // namespace plumwick::testing
