/*
 * Tests the updater's check and install against the fixture's TLS test server, with 0.8.6 as the
 * running version. A 204 answer, or a manifest whose version is not newer, gives a null result. A
 * newer manifest gives an update object with fields mapped from the manifest and an id that is
 * later passed to download_and_install. Parameterized suites cover which platform entry is
 * installed, and which endpoint answers fail with which exact error text.
 */
#include "platform/linux/updater/updater_fixture.hpp"

#include <tuple>

using namespace plumwick;
using namespace plumwick::testing;


TEST_F(UpdaterTest, NoContentMeansNoUpdate) {
    // Reply fields in order: status 204 and an empty body.
    server_.route(kEndpointPath, {204, ""});
    auto update = updater().check();
    ASSERT_TRUE(update) << update.error().message;
    EXPECT_TRUE(update->is_null());
}

TEST_F(UpdaterTest, TheRunningOrAnOlderVersionIsNoUpdate) {
    // Build metadata such as "+rebuild.2" does not make a version newer, and the "-rc.1"
    // pre-release ranks below 0.8.6.
    for (const char* version : {"0.8.6", "0.8.6+rebuild.2", "0.8.5", "0.8.6-rc.1"}) {
        serve_manifest(offer(version, "package"));
        auto update = updater().check();
        ASSERT_TRUE(update) << version << ": " << update.error().message;
        EXPECT_TRUE(update->is_null()) << version;
    }
}

TEST_F(UpdaterTest, ANewerVersionIsHandedOverWithItsManifest) {
    Json manifest = offer("0.8.7", "package");
    manifest["notes"] = "修复了提醒";
    manifest["pub_date"] = "2024-05-01T10:30:00+08:00";
    serve_manifest(manifest);

    auto update = updater().check();
    ASSERT_TRUE(update) << update.error().message;
    // Manifest "notes" appears as "body" and "pub_date" as "date". rawJson carries the whole
    // manifest unchanged.
    EXPECT_EQ((*update)["currentVersion"], "0.8.6");
    EXPECT_EQ((*update)["version"], "0.8.7");
    EXPECT_EQ((*update)["date"], "2024-05-01T10:30:00+08:00");
    EXPECT_EQ((*update)["body"], "修复了提醒");
    EXPECT_EQ((*update)["rawJson"], manifest);
    // The id is an unsigned number that selects this update for download_and_install.
    EXPECT_TRUE((*update)["id"].is_number_unsigned());
}

TEST_F(UpdaterTest, AsksTheBuildTimeEndpointForJsonWithNoOtherHeaders) {
    server_.route(kEndpointPath, {204, ""});
    ASSERT_TRUE(updater().check());
    auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, kEndpointPath);
    EXPECT_EQ(requests[0].headers["accept"], "application/json");
    std::vector<std::string> names;
    for (const auto& [name, value] : requests[0].headers) names.push_back(name);
    // The header map is sorted, so the names come out in alphabetical order. Only Accept and Host
    // may be sent.
    EXPECT_EQ(names, (std::vector<std::string>{"accept", "host"}));
}

// Which platform entry is downloaded, by the keys the manifest holds.
class UpdaterPlatforms : public UpdaterTest,
                         public ::testing::WithParamInterface<std::tuple<std::vector<std::string>, std::string>> {};

TEST_P(UpdaterPlatforms, InstallsTheFirstEntryPresent) {
    auto [platform_keys, chosen] = GetParam();
    Json manifest = {{"version", "0.8.7"}, {"platforms", Json::object()}};
    for (const std::string& key : platform_keys) {
        // Each entry's package holds its own key.
        server_.route("/" + key, {200, key});
        // Each signature is made over that entry's package bytes with the fixture's keys, so the
        // download verifies.
        manifest["platforms"][key] = {{"url", server_.url("/" + key)}, {"signature", keys().sign(key)}};
    }
    serve_manifest(manifest);
    auto update = updater().check();
    ASSERT_TRUE(update) << update.error().message;

    FakeDownloadProgress progress;
    // The id returned by check names the update to install.
    Status installed = updater().download_and_install((*update)["id"].get<uint64_t>(), progress);
    ASSERT_TRUE(installed) << installed.error().message;
    ASSERT_EQ(installer_.installed.size(), 1u);
    // With both keys present, "linux-x86_64-tgz" is chosen over "linux-x86_64", matching the
    // preference order in the last error text below.
    EXPECT_EQ(installer_.installed[0].content, chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, UpdaterPlatforms,
    ::testing::Values(std::tuple{std::vector<std::string>{"linux-x86_64"}, std::string("linux-x86_64")},
                      std::tuple{std::vector<std::string>{"linux-x86_64", "linux-x86_64-tgz"},
                                 std::string("linux-x86_64-tgz")}));

// Answers of the endpoint that fail the check, with the error text.
class UpdaterCheckFailures : public UpdaterTest,
                             public ::testing::WithParamInterface<std::tuple<TlsTestServer::Reply, std::string>> {};

TEST_P(UpdaterCheckFailures, FailWithTheText) {
    auto [reply, error] = GetParam();
    // Each case makes the endpoint answer with a fixed reply.
    server_.route(kEndpointPath, reply);
    auto update = updater().check();
    ASSERT_FALSE(update);
    EXPECT_EQ(update.error().message, error);
}

// Error statuses report their code. Missing url or signature fields are named. A pub_date with a
// space instead of "T" is rejected. A platforms table without a Linux key lists the keys that were
// searched.
INSTANTIATE_TEST_SUITE_P(
    Answers, UpdaterCheckFailures,
    ::testing::Values(
        std::tuple{TlsTestServer::Reply{500, "oops"}, "Update check failed with status: 500"},
        std::tuple{TlsTestServer::Reply{404, ""}, "Update check failed with status: 404"},
        std::tuple{TlsTestServer::Reply{200, R"({"version": "0.8.7", "signature": "s"})"},
                   "the `url` field was not set on the updater response"},
        std::tuple{TlsTestServer::Reply{200, R"({"version": "0.8.7", "url": "https://dl.example/p"})"},
                   "the `signature` field was not set on the updater response"},
        std::tuple{TlsTestServer::Reply{200, R"({"version": "0.8.7", "pub_date": "2024-05-01 10:30",
                                                 "url": "u", "signature": "s"})"},
                   "invalid value for `pub_date`: expected `T` between the date and the time"},
        std::tuple{TlsTestServer::Reply{200, R"({"version": "0.8.7", "platforms": {"windows-x86_64": {}}})"},
                   "none of the platforms `linux-x86_64-tgz`, `linux-x86_64` is on the updater response"}));
