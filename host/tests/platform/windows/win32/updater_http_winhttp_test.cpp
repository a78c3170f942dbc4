/*
 * Runs WinHttpClient::get against local HTTPS test servers. One server's certificate chains to the
 * root store and one's does not, and their ports come from PLUMWICK_TEST_HTTPS_PORTS. The fixture
 * reads the ports for each test and fails in SetUp when the trusted port is zero, so no test runs
 * without the servers. The tests check the status and body for each path, that the other server is
 * rejected, the progress callbacks for a large body, cancellation through a stop token, and that
 * http, file and ftp addresses are refused.
 */
#include "platform/windows/updater_http_winhttp.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

using namespace plumwick;
using namespace plumwick::windows_shell;

namespace {

// run-wine-tests.sh starts host/windows/https-test-server.mjs and puts its
// test authority in the prefix's root store; it names the two ports here.
struct TestServers {
    int trusted = 0;
    int untrusted = 0;
};

TestServers test_servers() {
    TestServers servers;
    // Reads two whitespace-separated integers, trusted port first. If the variable is missing, or
    // a field can't be read, that field stays 0, and SetUp turns a zero trusted port into a
    // failure.
    if (const char* ports = std::getenv("PLUMWICK_TEST_HTTPS_PORTS")) std::istringstream(ports) >> servers.trusted >> servers.untrusted;
    return servers;
}

bool running_under_wine() {
    // Only Wine's ntdll exports wine_get_version, so finding it tells the tests they run under
    // Wine.
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

std::string text(const std::vector<uint8_t>& body) { return {body.begin(), body.end()}; }

class CountingProgress : public updater::DownloadProgress {
public:
    // Keeps the announced length and sums the chunk sizes, so the test can compare both with the
    // body it gets back.
    void started(std::optional<uint64_t> length) override { length_ = length; }
    void chunk(size_t length) override { received_ += length; }
    void finished() override {}
    std::optional<uint64_t> length_;
    size_t received_ = 0;
};

class WinHttp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(servers_.trusted, 0) << "PLUMWICK_TEST_HTTPS_PORTS is not set: run these tests with run-wine-tests.sh";
    }
    std::string url(const std::string& path, int port = 0) const {
        // By name: Wine 8 checks the server's name only against a certificate's DNS names, never its IP addresses.
        return "https://localhost:" + std::to_string(port ? port : servers_.trusted) + path;
    }

    TestServers servers_ = test_servers();
    WinHttpClient client_;
};

} // namespace

TEST_F(WinHttp, AnswersFromAServerTheRootStoreVouchesFor) {
    struct Case {
        const char* path;
        long status;
        const char* body;
    };
    // The "/missing" case shows that a 404 is still a successful result, with an empty body. The
    // expected body for "/accept" is the content type passed as the request's second field.
    for (const Case& c : {Case{"/hello", 200, "hello"}, Case{"/to-hello", 200, "hello"}, Case{"/missing", 404, ""},
                          Case{"/accept", 200, "application/json"}}) {
        auto response = client_.get({url(c.path), "application/json"}, {});
        ASSERT_TRUE(response) << c.path << ": " << response.error().message;
        EXPECT_EQ(response->status, c.status) << c.path;
        EXPECT_EQ(text(response->body), c.body) << c.path;
    }
}

TEST_F(WinHttp, RefusesAServerNobodyVouchesFor) {
    auto response = client_.get({url("/hello", servers_.untrusted), "application/json"}, {});
    EXPECT_FALSE(response) << "status " << response->status;
}

TEST_F(WinHttp, ReportsTheLengthAndEveryPieceOfABody) {
    CountingProgress progress;
    auto response = client_.get({url("/large"), "application/octet-stream"}, {}, &progress);
    ASSERT_TRUE(response) << response.error().message;
    // 300u * 1024 = 307200 bytes. The announced length and the sum of all chunks must both equal
    // the body size.
    EXPECT_EQ(response->body.size(), 300u * 1024);
    EXPECT_EQ(progress.length_, std::optional<uint64_t>(300 * 1024));
    EXPECT_EQ(progress.received_, 300u * 1024);
}

TEST_F(WinHttp, AStopRequestEndsATransferThatGetsNoAnswer) {
    // Wine 8 keeps a synchronous WinHTTP call waiting after another thread
    // closed its handle (seen: still waiting after ten minutes); Windows ends
    // it. The manual checklist covers cancelling a download on Windows.
    if (running_under_wine()) GTEST_SKIP() << "Wine 8 does not end a WinHTTP call whose handle is closed";
    std::stop_source stop;
    // The stopper requests stop after 300 ms while get waits on "/silent". The jthread joins at
    // the end of the scope, so its reference to stop stays valid.
    std::jthread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop.request_stop();
    });
    auto response = client_.get({url("/silent"), "application/json"}, stop.get_token());
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error().message, "the transfer was cancelled");
}

// Each address uses a scheme other than https, and each must come back as an error.
TEST_F(WinHttp, KeepsToHttps) {
    for (const char* address : {"http://127.0.0.1:9/update", "file:///C:/windows/win.ini", "ftp://127.0.0.1/update"})
        EXPECT_FALSE(client_.get({address, "application/json"}, {})) << address;
}
