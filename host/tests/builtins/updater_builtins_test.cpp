/*
 * Tests the updater built-ins with a fake HTTP client, installer and application around a real
 * Updater. The Updater checks minisign signatures against a shared test key pair. Each built-in
 * answers null at once, and the outcome arrives later as updater-reply events, plus
 * download-progress events for installs, keyed by the caller's request id. UpdateJobs runs that
 * work, and the fixture destroys and rebuilds it after each call to wait for the outcome.
 */
#include "builtins/builtins.hpp"
#include "fakes/fake_application.hpp"
#include "fakes/fake_http_client.hpp"
#include "fakes/fake_installer.hpp"
#include "updater/minisign_tool.hpp"
#include "updater/update_jobs.hpp"
#include "updater/updater.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace plumwick;
using namespace plumwick::testing;

namespace {

// The endpoint template with the fixture's target, architecture and version filled in; fake
// answers are keyed on this exact URL.
const std::string kEndpoint = "https://pm.example/api/pet/update/linux/x86_64/0.8.6";

updater::HttpResponse answer(long status, const std::string& body) { return {status, {body.begin(), body.end()}}; }

struct UpdaterBuiltins : ::testing::Test {
    FakeApplication app;
    FakeHttpClient http;
    FakeInstaller installer;
    // value() throws if the shared public key cannot be read, failing the fixture instead of
    // running with no key.
    updater::Updater updater{{"https://pm.example/api/pet/update/{{target}}/{{arch}}/{{current_version}}",
                              updater::MinisignKey::from_base64_key_file(MinisignKeyPair::shared().public_key()).value(),
                              {"linux", "x86_64", "0.8.6", "tgz"}},
                             http, installer, app};
    // Held in an optional so tests can destroy it to wait for running work and then build a fresh
    // one for later calls.
    std::optional<updater::UpdateJobs> jobs{std::in_place, app};
    HandlerTable table = [this] {
        HandlerTable t;
        add_updater_builtins(t, app, updater, *jobs);
        return t;
    }();

    // Calls the built-in, which answers at once; waits for its work to end.
    Result<Json> call(const std::string& name, const Json& args) {
        Result<Json> answer = table.at(name)(args);
        // Destroying the jobs is what waits: the work ends and emits its reply before the next
        // object replaces it.
        jobs.reset();
        jobs.emplace(app);
        return answer;
    }

    // Returns payloads of one event name in the order they were emitted.
    std::vector<Json> events(std::string_view name) const {
        std::vector<Json> payloads;
        for (const auto& e : app.emitted)
            if (e.event == name) payloads.push_back(e.payload);
        return payloads;
    }
};

} // namespace

TEST_F(UpdaterBuiltins, ACheckAnswersAtOnceAndSendsItsOutcomeLater) {
    // A 204 answer means no update, so the reply is ok with a null value.
    http.answers[kEndpoint] = answer(204, "");
    auto immediate = call("updater:check", {{"request", "r1"}});
    ASSERT_TRUE(immediate);
    EXPECT_TRUE(immediate->is_null());
    EXPECT_EQ(events("updater-reply"), std::vector<Json>{Json({{"request", "r1"}, {"ok", true}, {"value", nullptr}})});
}

TEST_F(UpdaterBuiltins, FailuresArriveAsTheErrorText) {
    http.answers[kEndpoint] = answer(503, "busy");
    ASSERT_TRUE(call("updater:check", {{"request", "r2"}}));
    // Handle 9 was never returned by a check, so the install fails on lookup, and the program is
    // not asked to exit.
    ASSERT_TRUE(call("updater:download_and_install", {{"request", "r3"}, {"id", 9u}}));
    EXPECT_EQ(events("updater-reply"),
              (std::vector<Json>{
                  {{"request", "r2"}, {"ok", false}, {"error", "Update check failed with status: 503"}},
                  {{"request", "r3"}, {"ok", false}, {"error", "no update with the handle 9 was found"}}}));
    EXPECT_FALSE(app.requested_exit);
}

TEST_F(UpdaterBuiltins, CallsWithoutTheirArgumentsAreRefusedAtOnce) {
    // A missing request, a missing id and a string id are refused in place; no event follows
    // because no work started.
    EXPECT_FALSE(call("updater:check", Json::object()));
    EXPECT_FALSE(call("updater:download_and_install", {{"request", "r4"}}));
    EXPECT_FALSE(call("updater:download_and_install", {{"request", "r4"}, {"id", "1"}}));
    EXPECT_TRUE(app.emitted.empty());
}

TEST_F(UpdaterBuiltins, AnInstallReportsItsDownloadProgressAndEndsTheProgram) {
    const std::string package = "package of 0.8.7";
    // The manifest names the new version, the package URL and a signature over the package's 16
    // bytes.
    http.answers[kEndpoint] = answer(200, Json({{"version", "0.8.7"},
                                                {"url", "https://dl.example/p.tar.gz"},
                                                {"signature", MinisignKeyPair::shared().sign(package)}})
                                              .dump());
    http.answers["https://dl.example/p.tar.gz"] = answer(200, package);
    ASSERT_TRUE(call("updater:check", {{"request", "c"}}));
    // The check's reply value carries the handle that the install call takes.
    const uint64_t id = events("updater-reply").at(0)["value"]["id"];

    ASSERT_TRUE(call("updater:download_and_install", {{"request", "i"}, {"id", id}}));
    // contentLength is the package's 16 bytes, which arrive here as two 8-byte chunks, each
    // reported separately, before finished.
    EXPECT_EQ(events("updater-download-progress"),
              (std::vector<Json>{{{"request", "i"}, {"event", "started"}, {"contentLength", 16}},
                                 {{"request", "i"}, {"event", "progress"}, {"chunkLength", 8}},
                                 {{"request", "i"}, {"event", "progress"}, {"chunkLength", 8}},
                                 {{"request", "i"}, {"event", "finished"}}}));
    ASSERT_EQ(installer.installed.size(), 1u);
    EXPECT_EQ(installer.installed[0].version, "0.8.7");
    EXPECT_EQ(installer.files_left(), 0u);
    // The exit is requested with code 0.
    EXPECT_EQ(app.requested_exit, 0);
    EXPECT_EQ(events("updater-reply").size(), 1u) << "a successful install does not answer";
}

TEST_F(UpdaterBuiltins, ASecondCallOfAKindStillRunningIsAnsweredAlreadyRunning) {
    // Marked silent, the endpoint keeps the first check running, so the second check finds one in
    // progress.
    http.silent.insert(kEndpoint);
    http.answers[kEndpoint] = answer(204, "");
    // Calling the table directly skips the fixture's reset, so the first check is not waited for.
    ASSERT_TRUE(table.at("updater:check")({{"request", "first"}}));
    ASSERT_TRUE(table.at("updater:check")({{"request", "second"}}));
    EXPECT_EQ(events("updater-reply"), std::vector<Json>{Json(
                                           {{"request", "second"}, {"ok", false}, {"error", "an update check is already running"}})});
    // A download is another kind, so it runs.
    ASSERT_TRUE(table.at("updater:download_and_install")({{"request", "d1"}, {"id", 5u}}));
    jobs.reset(); // stops the silent check
    // Three replies: the refused second check, the download's failure for the unknown handle 5,
    // and the first check ended by destroying the jobs.
    EXPECT_EQ(events("updater-reply").size(), 3u);

    // New jobs and an answering endpoint let a check run to completion again.
    jobs.emplace(app);
    http.silent.clear();
    ASSERT_TRUE(call("updater:check", {{"request", "after"}}));
    EXPECT_EQ(events("updater-reply").back(), Json({{"request", "after"}, {"ok", true}, {"value", nullptr}}));
}

TEST_F(UpdaterBuiltins, AnswersBeyondTheirLimitAreRefused) {
    // One byte past kMaxManifestBytes, which the message shows to be 1048576.
    http.answers[kEndpoint] = answer(200, std::string(updater::Updater::kMaxManifestBytes + 1, ' '));
    ASSERT_TRUE(call("updater:check", {{"request", "big"}}));
    EXPECT_EQ(events("updater-reply").at(0)["error"],
              "Update check failed: the answer from " + kEndpoint + " is larger than the limit of 1048576 bytes");
}
