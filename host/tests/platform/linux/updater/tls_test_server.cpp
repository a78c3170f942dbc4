/*
 * Implements the HTTPS test server. The constructor loads the certificate and key into an OpenSSL
 * context, binds a loopback socket on a port the kernel picks, and starts a thread running serve.
 * serve waits on the listener and a stop pipe, and hands each connection to answer, one at a time.
 * answer reads the request head, records it, picks a reply by path without the query, and writes
 * the response. The destructor signals the pipe, joins the thread, then closes the descriptors.
 * routes_ and requests_ are shared with the test thread under mutex_.
 */
#include "platform/linux/updater/tls_test_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

namespace plumwick::testing {

namespace {

// Statuses not listed get the generic phrase "Status".
std::string reason_phrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Header names are lowercased and leading spaces are stripped from values. Lines without a colon
// are skipped, and a repeated name keeps its last value. For example, "Accept:
// application/json\r" becomes "accept" → "application/json".
TlsTestServer::Request parse_head(const std::string& head) {
    TlsTestServer::Request request;
    std::istringstream lines(head);
    std::string line;
    std::getline(lines, line);
    std::istringstream first(line);
    std::string method;
    // The method is read only to skip past it, so routing ignores it.
    first >> method >> request.target;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        request.headers[name] = value;
    }
    return request;
}

} // namespace

TlsTestServer::TlsTestServer(const std::filesystem::path& certificate, const std::filesystem::path& key) {
    context_ = SSL_CTX_new(TLS_server_method());
    if (!context_ || SSL_CTX_use_certificate_chain_file(context_, certificate.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context_, key.c_str(), SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("the test server cannot load its certificate");

    // The address's port is left at zero, so bind lets the kernel choose a free one and
    // getsockname reads it back.
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        pipe2(stop_pipe_, O_CLOEXEC) != 0)
        throw std::runtime_error("the test server cannot listen");
    port_ = ntohs(address.sin_port);
    // The thread starts last, so serve only runs once every descriptor is set up.
    thread_ = std::thread([this] { serve(); });
}

TlsTestServer::~TlsTestServer() {
    (void)!write(stop_pipe_[1], "x", 1);
    // Joining first ensures the thread no longer uses the descriptors closed below.
    thread_.join();
    close(stop_pipe_[0]);
    close(stop_pipe_[1]);
    close(listener_);
    SSL_CTX_free(context_);
}

void TlsTestServer::route(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(reply);
}

std::vector<TlsTestServer::Request> TlsTestServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void TlsTestServer::serve() {
    for (;;) {
        pollfd waits[2] = {{listener_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
        // A failed poll, for example one interrupted by a signal, is simply retried.
        if (poll(waits, 2, -1) < 0) continue;
        // Stop is checked before accept, so a stop request wins even when a connection is waiting.
        if (waits[1].revents) return;
        int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        answer(connection);
        close(connection);
    }
}

void TlsTestServer::answer(int connection) {
    SSL* ssl = SSL_new(context_);
    SSL_set_fd(ssl, connection);
    // Failed handshakes are dropped silently. The error queue is cleared so this thread's later
    // OpenSSL calls do not see stale errors.
    if (SSL_accept(ssl) != 1) {
        SSL_free(ssl);
        ERR_clear_error();
        return;
    }
    std::string head;
    char buffer[4096];
    // Reads until the blank line that ends the head. Any body is left unread. If the peer closes
    // early, whatever arrived is parsed.
    while (head.find("\r\n\r\n") == std::string::npos) {
        int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) break;
        head.append(buffer, static_cast<size_t>(n));
    }
    // When the blank line never came, find returns npos and substr keeps the whole buffer.
    Request request = parse_head(head.substr(0, head.find("\r\n\r\n")));
    Reply reply{404, "not found"};
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        // The query is dropped for route lookup, but the recorded target keeps it.
        std::string path = request.target.substr(0, request.target.find('?'));
        if (auto it = routes_.find(path); it != routes_.end()) reply = it->second;
    }
    // A held reply blocks the only serving thread until stop, so later connections wait in the
    // listen backlog.
    if (reply.hold) {
        pollfd stop = {stop_pipe_[0], POLLIN, 0};
        poll(&stop, 1, -1);
        SSL_free(ssl);
        return;
    }
    std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason_phrase(reply.status) + "\r\n";
    if (!reply.location.empty()) response += "Location: " + reply.location + "\r\n";
    // A 204 gets neither a length nor a body. Without announce_length, the client can find the end
    // of the body only when the connection closes.
    if (reply.status != 204 && reply.announce_length)
        response += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    response += "Connection: close\r\n\r\n";
    if (reply.status != 204) response += reply.body;
    for (size_t sent = 0; sent < response.size();) {
        // Each write sends at most 64 KiB, which keeps the length within int for SSL_write.
        int n = SSL_write(ssl, response.data() + sent, static_cast<int>(std::min<size_t>(response.size() - sent, 1 << 16)));
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    // close_notify marks a clean end of the stream, which a client reading an unannounced body
    // relies on.
    SSL_shutdown(ssl);
    SSL_free(ssl);
    ERR_clear_error();
}

} // namespace plumwick::testing
