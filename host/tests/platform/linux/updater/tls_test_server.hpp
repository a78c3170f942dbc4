#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace plumwick::testing {

// A small HTTPS server on 127.0.0.1 for tests: answers GET requests from a
// table of paths, one connection at a time, and records what it was asked.
class TlsTestServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        bool hold = false; // never answer: keep the connection open until the server stops
        std::string location = {};  // sent as the Location header when set
        bool announce_length = true; // false: no Content-Length, the body ends with the connection
    };
    struct Request {
        std::string target; // path and query
        std::map<std::string, std::string> headers; // names in lower case
    };

    TlsTestServer(const std::filesystem::path& certificate, const std::filesystem::path& key);
    ~TlsTestServer();

    uint16_t port() const { return port_; }
    std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }

    // Unknown paths are answered with 404.
    void route(const std::string& path, Reply reply);
    std::vector<Request> requests() const;

private:
    void serve();
    void answer(int connection);

    SSL_CTX* context_ = nullptr;
    int listener_ = -1;
    int stop_pipe_[2] = {-1, -1};
    uint16_t port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> routes_;
    std::vector<Request> requests_;
    std::thread thread_;
};

} // namespace plumwick::testing
