/*
 * Checks SemVer::parse and the order of parsed versions under semantic versioning precedence.
 */
#include "updater/semver.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

using plumwick::updater::SemVer;

namespace {

// On failure the test is marked failed but a default SemVer is returned, so the comparisons still
// run.
SemVer parsed(const std::string& text) {
    auto version = SemVer::parse(text);
    if (!version) ADD_FAILURE() << text << ": " << version.error().message;
    return version.value_or({});
}

} // namespace

// Each pair is in ascending order of precedence.
class SemVerOrder : public ::testing::TestWithParam<std::tuple<std::string, std::string>> {};

TEST_P(SemVerOrder, RanksTheSecondAboveTheFirst) {
    auto [lower, higher] = GetParam();
    EXPECT_LT(parsed(lower), parsed(higher));
    EXPECT_GT(parsed(higher), parsed(lower));
}

// Numeric identifiers compare as numbers, so beta.2 is below beta.11, and they rank below
// alphanumeric ones. A longer pre-release with equal leading parts is higher, and any pre-release
// is below its release. Majors up to 2^64 - 1 compare correctly.
INSTANTIATE_TEST_SUITE_P(Precedence, SemVerOrder,
                         ::testing::Values(std::tuple{"0.8.6", "0.8.7"}, std::tuple{"0.8.6", "0.9.0"},
                                           std::tuple{"0.8.6", "1.0.0"}, std::tuple{"0.8.9", "0.8.10"},
                                           std::tuple{"0.8.7-rc.1", "0.8.7"}, std::tuple{"0.8.6", "0.8.7-alpha"},
                                           std::tuple{"1.0.0-alpha", "1.0.0-alpha.1"},
                                           std::tuple{"1.0.0-alpha.1", "1.0.0-alpha.beta"},
                                           std::tuple{"1.0.0-beta.2", "1.0.0-beta.11"},
                                           std::tuple{"1.0.0-rc.1", "1.0.0-rc.1a"},
                                           std::tuple{"18446744073709551614.0.0", "18446744073709551615.0.0"}));

TEST(SemVerOrder, IgnoresBuildMetadata) {
    EXPECT_EQ(parsed("0.8.6+build.7"), parsed("0.8.6"));
    EXPECT_EQ(parsed("0.8.7-rc.1+a"), parsed("0.8.7-rc.1+b"));
}

class SemVerSyntax : public ::testing::TestWithParam<std::string> {};

TEST_P(SemVerSyntax, RefusesMalformedVersions) { EXPECT_FALSE(SemVer::parse(GetParam())); }

// Refused here: leading zeros in numeric parts, empty identifiers, underscores, surrounding space,
// and a major of 2^64, one past the largest value.
INSTANTIATE_TEST_SUITE_P(Malformed, SemVerSyntax,
                         ::testing::Values("", "0.8", "0.8.6.1", "v0.8.7", "01.8.7", "0.8.7-", "0.8.7-rc..1",
                                           "0.8.7-01", "0.8.7+", "0.8.7-rc_1", " 0.8.7", "0.8.x",
                                           "18446744073709551616.0.0"));

// Leading zeros are kept where they are allowed: 01a is alphanumeric, and build identifiers such
// as 0051 are never read as numbers.
TEST(SemVerSyntax, KeepsPreReleaseAndBuildIdentifiers) {
    SemVer version = parsed("1.2.3-rc.01a.7+exp.sha.0051");
    EXPECT_EQ(version.major, 1u);
    EXPECT_EQ(version.minor, 2u);
    EXPECT_EQ(version.patch, 3u);
    EXPECT_EQ(version.pre_release, (std::vector<std::string>{"rc", "01a", "7"}));
    EXPECT_EQ(version.build, (std::vector<std::string>{"exp", "sha", "0051"}));
}
