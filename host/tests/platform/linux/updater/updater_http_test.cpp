#include "platform/linux/updater/test_certificates.hpp"
#include "platform/linux/updater/tls_test_server.hpp"
#include "platform/linux/updater_http_curl.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace plumwick;
using namespace plumwick::testing;
using updater::AllowedSchemes;

class CurlClient : public ::testing::Test {
protected:
    CurlClient() { server_.route("/hello", {200, "hello"}); }

    TlsTestServer server_{TestCertificates::shared().certificate(), TestCertificates::shared().key()};
    linux_shell::CurlHttpClient client_{TestCertificates::shared().authority().string()};
};

TEST_F(CurlClient, TrustsTheGivenAuthority) {
    auto response = client_.get({server_.url("/hello"), "application/json"}, {});
    ASSERT_TRUE(response) << response.error().message;
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(std::string(response->body.begin(), response->body.end()), "hello");
}

TEST_F(CurlClient, RefusesAServerTheSystemAuthoritiesDoNotVouchFor) {
    linux_shell::CurlHttpClient system_trust;
    auto response = system_trust.get({server_.url("/hello"), "application/json"}, {});
    ASSERT_FALSE(response);
    EXPECT_NE(response.error().message.find("certificate"), std::string::npos) << response.error().message;
}

TEST_F(CurlClient, KeepsToTheAllowedSchemes) {
    for (const char* url : {"http://127.0.0.1:9/update", "file:///etc/passwd", "ftp://127.0.0.1/update"})
        EXPECT_FALSE(client_.get({url, "application/json", AllowedSchemes::https}, {})) << url;
    EXPECT_FALSE(client_.get({"file:///etc/passwd", "application/octet-stream", AllowedSchemes::http_and_https}, {}));
}

TEST_F(CurlClient, AStopRequestEndsATransferThatGetsNoAnswer) {
    server_.route("/silent", {200, "", true});
    std::stop_source stop;
    std::jthread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop.request_stop();
    });
    auto response = client_.get({server_.url("/silent"), "application/json"}, stop.get_token());
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error().message, "the transfer was cancelled");
}
