/*
 * Tests the step after a check: the updater fetches the package named in a served manifest,
 * verifies its minisign signature against the trusted key, and only then passes it to the fake
 * installer. Each test first serves a manifest and calls `check()`, then passes the returned
 * handle to `download_and_install`, because the handle only exists after a check. The refusal
 * cases share one postcondition: no package installed, no downloaded file left behind, and no
 * request to end the program.
 */
#include "platform/linux/updater/updater_fixture.hpp"

#include <functional>
#include <tuple>

using namespace plumwick;
using namespace plumwick::testing;

namespace {

// Package bytes served at `/package`, 25 characters long. The tampered case below serves the same
// text with only its last letter changed.
const std::string kPackage = "the new version's package";

} // namespace

class UpdaterDownloadTest : public UpdaterTest {
protected:
    // Checks against `manifest` and answers the handle's id.
    uint64_t checked(const Json& manifest) {
        serve_manifest(manifest);
        auto update = updater().check();
        EXPECT_TRUE(update && update->is_object()) << (update ? update->dump() : update.error().message);
        // Answers 0 when the check failed or gave something other than an object. The EXPECT above
        // has already recorded the failure, and this avoids reading `id` from a missing value.
        return update && update->is_object() ? (*update)["id"].get<uint64_t>() : 0;
    }

    // `checked` runs while the arguments are evaluated, so the manifest is served and checked
    // before the download starts.
    Status install(const Json& manifest) { return updater().download_and_install(checked(manifest), progress_); }

    // Postcondition shared by every refused install: no package reached the installer, no
    // downloaded file is left behind, and the program was not asked to end.
    void expect_nothing_installed_and_still_running() {
        EXPECT_TRUE(installer_.installed.empty());
        EXPECT_EQ(installer_.files_left(), 0u);
        EXPECT_FALSE(app_.requested_exit);
    }

    FakeDownloadProgress progress_;
};

TEST_F(UpdaterDownloadTest, InstallsAVerifiedPackageAndEndsTheProgramWithZero) {
    Status installed = install(offer("0.8.7", kPackage));
    ASSERT_TRUE(installed) << installed.error().message;
    ASSERT_EQ(installer_.installed.size(), 1u);
    EXPECT_EQ(installer_.installed[0].content, kPackage);
    EXPECT_EQ(installer_.installed[0].version, "0.8.7");
    EXPECT_EQ(installer_.files_left(), 0u);
    // A successful install asks the program to end with code 0.
    EXPECT_EQ(app_.requested_exit, 0);
    // Progress reports the full size at the start and the same count at the end. For `kPackage`
    // both numbers are 25.
    EXPECT_EQ(progress_.events, (std::vector<std::string>{"started " + std::to_string(kPackage.size()),
                                                          "finished after " + std::to_string(kPackage.size())}));
    auto requests = server_.requests();
    // Exactly two requests are made: the manifest at index 0 and the package at index 1.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].target, "/package");
    EXPECT_EQ(requests[1].headers["accept"], "application/octet-stream");
}

TEST_F(UpdaterDownloadTest, AcceptsALegacySignature) {
    Json manifest = offer("0.8.7", kPackage);
    // Replaces the default signature with one in the legacy format, made with the same trusted
    // key.
    manifest["signature"] = keys().sign(kPackage, SignatureFormat::legacy);
    Status installed = install(manifest);
    EXPECT_TRUE(installed) << installed.error().message;
}

TEST_F(UpdaterDownloadTest, AFailedDownloadNamesTheStatus) {
    Json manifest = offer("0.8.7", kPackage);
    // Points the manifest at a path the server has no route for, which the expected message shows
    // comes back as 404.
    manifest["url"] = server_.url("/missing");
    Status installed = install(manifest);
    ASSERT_FALSE(installed);
    EXPECT_EQ(installed.error().message, "Download request failed with status: 404");
    // A failed request produces no progress events at all, not even "started".
    EXPECT_TRUE(progress_.events.empty());
    expect_nothing_installed_and_still_running();
}

// Signatures that must not let anything be installed, with a piece of the error.
using Spoil = std::function<void(Json& manifest, TlsTestServer& server)>;

// Each parameter holds a case name, a function that spoils the manifest or the server, and a piece
// of the expected error.
class UpdaterRefusedSignatures
    : public UpdaterDownloadTest,
      public ::testing::WithParamInterface<std::tuple<std::string, Spoil, std::string>> {};

TEST_P(UpdaterRefusedSignatures, InstallNothing) {
    // The name only labels the generated test.
    auto [_, spoil, error] = GetParam();
    Json manifest = offer("0.8.7", kPackage);
    spoil(manifest, server_);
    Status installed = install(manifest);
    ASSERT_FALSE(installed);
    EXPECT_NE(installed.error().message.find(error), std::string::npos) << installed.error().message;
    expect_nothing_installed_and_still_running();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdaterRefusedSignatures,
    ::testing::Values(
        std::tuple{std::string("TamperedFile"),
                   Spoil([](Json&, TlsTestServer& server) {
                       // Re-routes `/package` to bytes that differ from `kPackage` in the last
                       // letter, so the signature over `kPackage` no longer matches what is
                       // downloaded.
                       server.route("/package", {200, "the new version's packagE"});
                   }),
                   std::string("does not match the downloaded file")},
        std::tuple{std::string("AnotherKey"),
                   Spoil([](Json& manifest, TlsTestServer&) {
                       // A freshly made key pair, which the updater does not trust, signs the
                       // correct bytes.
                       manifest["signature"] = MinisignKeyPair().sign(kPackage);
                   }),
                   std::string("made with another key")},
        std::tuple{std::string("CorruptSignature"),
                   Spoil([](Json& manifest, TlsTestServer&) {
                       std::string signature = manifest["signature"];
                       // Swaps the characters at offsets 40 and 41 for "!!", which are not base64
                       // characters. The signature keeps its length.
                       manifest["signature"] = signature.substr(0, 40) + "!!" + signature.substr(42);
                   }),
                   std::string("not valid base64")}),
    [](const auto& info) { return std::get<0>(info.param); });

TEST_F(UpdaterDownloadTest, AFailingInstallerLeavesTheProgramRunning) {
    // The installer's error text must reach the caller word for word.
    installer_.outcome = Error{"the installation at /opt/plumwick-pet cannot be updated: read-only"};
    Status installed = install(offer("0.8.7", kPackage));
    ASSERT_FALSE(installed);
    EXPECT_EQ(installed.error().message, "the installation at /opt/plumwick-pet cannot be updated: read-only");
    EXPECT_FALSE(app_.requested_exit);
}

TEST_F(UpdaterDownloadTest, AnUnknownHandleIsRefused) {
    // Handle 42 comes from no check, so the updater must refuse it without making any request.
    Status installed = updater().download_and_install(42, progress_);
    ASSERT_FALSE(installed);
    EXPECT_EQ(installed.error().message, "no update with the handle 42 was found");
    EXPECT_TRUE(server_.requests().empty());
}
