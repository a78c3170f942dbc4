/*
 * Checks parse_manifest, which reads an updater response into an offer holding the version,
 * optional notes and date, and a download url and signature. The download comes from the first key
 * of the given list that is found under platforms, or from the top level when there is no
 * platforms field. The parsed JSON is kept whole in raw, and each refusal gives a fixed message
 * text.
 */
#include "updater/manifest.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>

using namespace plumwick::updater;

namespace {

// Platform keys in order of preference, with the one naming the installer kind first.
const std::array<std::string, 2> kKeys{"linux-x86_64-tgz", "linux-x86_64"};

// Builds a platform entry whose url and signature both end in name, so a test can tell which entry
// was taken.
std::string entry(const std::string& name) {
    return R"({"url": "https://dl.example/)" + name + R"(", "signature": "sig-)" + name + R"("})";
}

} // namespace

TEST(Manifest, ReadsTheTopLevelDownloadAndTheOptionalFields) {
    const std::string text = R"({"version": "0.8.7", "notes": "修复", "pub_date": "2024-05-01T10:30:00Z",
                                 "url": "https://dl.example/top", "signature": "c2ln"})";
    auto offer = parse_manifest(text, kKeys);
    ASSERT_TRUE(offer) << offer.error().message;
    EXPECT_EQ(offer->version_text, "0.8.7");
    EXPECT_EQ(offer->body, "修复");
    EXPECT_EQ(offer->date, "2024-05-01T10:30:00Z");
    EXPECT_EQ(offer->url, "https://dl.example/top");
    EXPECT_EQ(offer->signature, "c2ln");
    // raw equals the parsed input, so fields the offer does not read stay reachable.
    EXPECT_EQ(offer->raw, plumwick::Json::parse(text));
}

TEST(Manifest, LeavesAbsentNotesAndDateEmpty) {
    // A null notes counts as absent, and a missing pub_date leaves date empty rather than failing.
    auto offer = parse_manifest(R"({"version": "0.8.7", "notes": null, "url": "https://dl.example/u", "signature": "s"})", kKeys);
    ASSERT_TRUE(offer);
    EXPECT_FALSE(offer->body);
    EXPECT_FALSE(offer->date);
}

// Which entry of `platforms` a manifest's download comes from.
class ManifestPlatforms : public ::testing::TestWithParam<std::tuple<std::string, std::string>> {};

TEST_P(ManifestPlatforms, TakesTheFirstKeyPresent) {
    auto [platforms, chosen] = GetParam();
    // The top-level url and signature are present too, yet the platform entry wins. In the second
    // case the kind key wins over the plain one even though it comes later in the text, because
    // the order follows kKeys, not the JSON.
    auto offer = parse_manifest(R"({"version": "0.8.7", "url": "https://dl.example/top", "signature": "top",
                                    "platforms": )" + platforms + "}",
                                kKeys);
    ASSERT_TRUE(offer) << offer.error().message;
    EXPECT_EQ(offer->url, "https://dl.example/" + chosen);
    EXPECT_EQ(offer->signature, "sig-" + chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ManifestPlatforms,
    ::testing::Values(
        std::tuple{R"({"linux-x86_64": )" + entry("plain") + "}", std::string("plain")},
        std::tuple{R"({"linux-x86_64": )" + entry("plain") + R"(, "linux-x86_64-tgz": )" + entry("kind") + "}",
                   std::string("kind")},
        std::tuple{R"({"windows-x86_64": )" + entry("other") + R"(, "linux-x86_64": )" + entry("plain") + "}",
                   std::string("plain")}));

TEST(Manifest, FollowsTheWindowsKeysInTheSameOrder) {
    const std::array<std::string, 2> windows{"windows-x86_64-nsis", "windows-x86_64"};
    // Neither manifest has a top-level download, so the url can only come from platforms.
    const std::string only_plain = R"({"version": "0.8.7", "platforms": {"windows-x86_64": )" + entry("plain") + "}}";
    const std::string both = R"({"version": "0.8.7", "platforms": {"windows-x86_64": )" + entry("plain") +
                             R"(, "windows-x86_64-nsis": )" + entry("nsis") + "}}";
    EXPECT_EQ(parse_manifest(only_plain, windows)->url, "https://dl.example/plain");
    EXPECT_EQ(parse_manifest(both, windows)->url, "https://dl.example/nsis");
}

// Manifests the check must refuse, with the error text they give.
class ManifestErrors : public ::testing::TestWithParam<std::tuple<std::string, std::string>> {};

// The message must match in full, not just contain the reason.
TEST_P(ManifestErrors, FailsWithTheText) {
    auto [text, error] = GetParam();
    auto offer = parse_manifest(text, kKeys);
    ASSERT_FALSE(offer) << text;
    EXPECT_EQ(offer.error().message, error);
}

// The third and fourth cases show that url and signature come together from one chosen source: a
// platform entry missing one field fails even when the top level has it. Dates are checked against
// the calendar, a version needs a SemVer string, and an empty signature or an http url is refused.
// The missing-platform message lists the keys in order of preference.
INSTANTIATE_TEST_SUITE_P(
    Texts, ManifestErrors,
    ::testing::Values(
        std::tuple{R"({"version": "0.8.7", "signature": "s"})",
                   "the `url` field was not set on the updater response"},
        std::tuple{R"({"version": "0.8.7", "url": "https://dl.example/u"})", "the `signature` field was not set on the updater response"},
        std::tuple{R"({"version": "0.8.7", "platforms": {"linux-x86_64": {"url": "https://dl.example/u"}}})",
                   "the `signature` field was not set on the updater response"},
        std::tuple{R"({"version": "0.8.7", "platforms": {"linux-x86_64": {"signature": "s"}}, "url": "https://dl.example/u"})",
                   "the `url` field was not set on the updater response"},
        std::tuple{R"({"version": "0.8.7", "pub_date": "2024-02-30T00:00:00Z", "url": "https://dl.example/u", "signature": "s"})",
                   "invalid value for `pub_date`: day 30 is out of range for the month"},
        std::tuple{R"({"version": "0.8.7", "pub_date": "soon", "url": "https://dl.example/u", "signature": "s"})",
                   "invalid value for `pub_date`: expected a date of the form YYYY-MM-DD"},
        std::tuple{R"({"version": "0.8.7", "platforms": {"windows-x86_64": {"url": "https://dl.example/u", "signature": "s"}}})",
                   "none of the platforms `linux-x86_64-tgz`, `linux-x86_64` is on the updater response"},
        std::tuple{R"({"url": "https://dl.example/u", "signature": "s"})", "the `version` field was not set on the updater response"},
        std::tuple{R"({"version": "v0.8.7", "url": "https://dl.example/u", "signature": "s"})",
                   "invalid value for `version`: major version `v0` is not a number"},
        std::tuple{R"({"version": 87, "url": "https://dl.example/u", "signature": "s"})",
                   "invalid value for `version`: expected a string, got 87"},
        std::tuple{R"({"version": "0.8.7", "platforms": [], "url": "https://dl.example/u", "signature": "s"})",
                   "invalid value for `platforms`: expected an object, got []"},
        std::tuple{R"({"version": "0.8.7", "url": "http://dl.example/p", "signature": "s"})",
                   "invalid value for `url`: not an https address: http://dl.example/p"},
        std::tuple{R"({"version": "0.8.7", "url": "https://dl.example/u", "signature": ""})",
                   "invalid value for `signature`: it is empty"},
        std::tuple{"[1, 2]", "the updater response is not a JSON object"},
        std::tuple{"<html>", "the updater response is not valid JSON"}));
