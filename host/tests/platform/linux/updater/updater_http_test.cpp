/*
 * Tests `CurlHttpClient` against a local TLS server. The cases cover trusting only the authority
 * it was given, refusing plain HTTP and other schemes even after a redirect, enforcing a byte
 * limit on the body whether or not a length is announced, and ending a stalled transfer when a
 * stop token fires. `PlainListener` stands in for a plain HTTP server and only records whether a
 * connection arrived.
 */
#include "platform/linux/updater/test_certificates.hpp"
#include "platform/linux/updater/tls_test_server.hpp"
#include "platform/linux/updater_http_curl.hpp"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using namespace plumwick;
using namespace plumwick::testing;

namespace {

// A plain TCP listener on loopback that never answers: tells whether
// anything connected to it.
class PlainListener {
public:
    PlainListener() {
        // Non-blocking, so `accept` in `connected()` returns at once when nobody connected instead
        // of waiting forever.
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        // Port 0 lets the kernel choose a free loopback port, which `getsockname` reads back
        // below.
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd_, 4);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~PlainListener() { close(fd_); }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    bool connected() const {
        // With no pending connection, the non-blocking `accept` fails and this answers false.
        int connection = accept(fd_, nullptr, nullptr);
        if (connection < 0) return false;
        close(connection);
        return true;
    }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

} // namespace

class CurlClient : public ::testing::Test {
protected:
    // Every test can fetch `/hello` and get back the 5-byte body "hello".
    CurlClient() { server_.route("/hello", {200, "hello"}); }

    TlsTestServer server_{TestCertificates::shared().certificate(), TestCertificates::shared().key()};
    linux_shell::CurlHttpClient client_{TestCertificates::shared().authority_pem()};
};

TEST_F(CurlClient, TrustsTheGivenAuthority) {
    auto response = client_.get({server_.url("/hello"), "application/json"}, {});
    ASSERT_TRUE(response) << response.error().message;
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(std::string(response->body.begin(), response->body.end()), "hello");
}

TEST_F(CurlClient, RefusesAServerTheSystemAuthoritiesDoNotVouchFor) {
    // A default-constructed client relies on the system authorities, which do not vouch for the
    // test certificate, so verification fails with an error mentioning "certificate".
    linux_shell::CurlHttpClient system_trust;
    auto response = system_trust.get({server_.url("/hello"), "application/json"}, {});
    ASSERT_FALSE(response);
    EXPECT_NE(response.error().message.find("certificate"), std::string::npos) << response.error().message;
}

TEST_F(CurlClient, AsksNothingOverPlainHttpNotEvenAfterARedirect) {
    PlainListener plain;
    // A 302 from the TLS server whose location is the plain HTTP listener.
    server_.route("/to-http", {302, "", false, plain.url("/package")});
    // Four URLs are tried: direct plain HTTP, HTTPS redirecting to HTTP, a file URL and an FTP
    // URL. Each must fail.
    for (const std::string& url : {plain.url("/update"), server_.url("/to-http"), std::string("file:///etc/passwd"),
                                   std::string("ftp://127.0.0.1/update")})
        EXPECT_FALSE(client_.get({url, "application/octet-stream"}, {})) << url;
    // The refusal must happen before connecting: not even a TCP connection reached the listener.
    EXPECT_FALSE(plain.connected());
}

TEST_F(CurlClient, RefusesABodyBeyondTheLimitWithOrWithoutItsLength) {
    // "eleven char" is 11 bytes against a limit of 10. The unannounced route sends no length, so
    // the limit has to be enforced while reading. "ten chars!" is exactly 10 bytes and must pass,
    // which makes the limit inclusive.
    server_.route("/announced", {200, "eleven char"});
    server_.route("/unannounced", {200, "eleven char", false, "", false});
    server_.route("/fits", {200, "ten chars!", false, "", false});
    for (const char* path : {"/announced", "/unannounced"}) {
        // The third request field is the byte limit.
        auto response = client_.get({server_.url(path), "application/octet-stream", 10}, {});
        ASSERT_FALSE(response) << path;
        EXPECT_EQ(response.error().message, "the answer from " + server_.url(path) + " is larger than the limit of 10 bytes");
    }
    auto fits = client_.get({server_.url("/fits"), "application/octet-stream", 10}, {});
    ASSERT_TRUE(fits) << fits.error().message;
    EXPECT_EQ(std::string(fits->body.begin(), fits->body.end()), "ten chars!");
}

TEST_F(CurlClient, AStopRequestEndsATransferThatGetsNoAnswer) {
    // A route that accepts the request but never answers.
    server_.route("/silent", {200, "", true});
    std::stop_source stop;
    // Requests a stop after 300 ms. `jthread` joins when the test ends, so the thread never
    // outlives `stop`.
    std::jthread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop.request_stop();
    });
    // The stop token is the only way this call can end, since the server stays silent.
    auto response = client_.get({server_.url("/silent"), "application/json"}, stop.get_token());
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error().message, "the transfer was cancelled");
}
