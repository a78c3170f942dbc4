/*
 * Checks three things: check_url, which fills an update endpoint's placeholders from an
 * UpdateTarget; the platform keys a target names; and is_https_url.
 */
#include "updater/endpoint.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

using namespace plumwick::updater;

namespace {

// The four fields fill target, arch, current_version and bundle_type in that order, as the
// expected URLs show.
const UpdateTarget kTarget{"linux", "x86_64", "0.8.6", "tgz"};

} // namespace

class CheckUrl : public ::testing::TestWithParam<std::tuple<std::string, std::string>> {};

TEST_P(CheckUrl, ReplacesEveryPlaceholder) {
    auto [endpoint, expected] = GetParam();
    EXPECT_EQ(check_url(endpoint, kTarget), expected);
}

// Braces also match when percent-encoded as %7B and %7D in either letter case, and every
// occurrence is replaced. Unknown names and unclosed braces are left as they stand.
INSTANTIATE_TEST_SUITE_P(
    Endpoints, CheckUrl,
    ::testing::Values(
        std::tuple{"https://pm.example/api/pet/update/{{target}}/{{arch}}/{{current_version}}",
                   "https://pm.example/api/pet/update/linux/x86_64/0.8.6"},
        std::tuple{"https://pm.example/api/pet/update/%7B%7Btarget%7D%7D/%7b%7barch%7d%7d/%7B%7bcurrent_version%7d%7D",
                   "https://pm.example/api/pet/update/linux/x86_64/0.8.6"},
        std::tuple{"https://pm.example/u?kind={{bundle_type}}&v={{current_version}}&again={{target}}{{target}}",
                   "https://pm.example/u?kind=tgz&v=0.8.6&again=linuxlinux"},
        std::tuple{"https://pm.example/{{unknown}}/{{target}/%7B%7Barch", "https://pm.example/{{unknown}}/{{target}/%7B%7Barch"}));

TEST(CheckUrl, NamesPlatformKeysWithAndWithoutTheInstallerKind) {
    EXPECT_EQ(kTarget.platform_key_with_kind(), "linux-x86_64-tgz");
    EXPECT_EQ(kTarget.platform_key(), "linux-x86_64");
    const UpdateTarget windows{"windows", "x86_64", "0.8.6", "nsis"};
    EXPECT_EQ(windows.platform_key_with_kind(), "windows-x86_64-nsis");
    EXPECT_EQ(windows.platform_key(), "windows-x86_64");
    EXPECT_EQ(check_url("https://pm.example/api/pet/update/{{target}}/{{arch}}/{{current_version}}", windows),
              "https://pm.example/api/pet/update/windows/x86_64/0.8.6");
}

TEST(HttpsUrl, AcceptsOnlyHttpsWithAHost) {
    EXPECT_TRUE(is_https_url("https://127.0.0.1:4780/api"));
    EXPECT_TRUE(is_https_url("HTTPS://pm.example"));
    for (const char* url : {"http://pm.example/api", "https:///api", "https://", "ftp://pm.example", "pm.example"})
        EXPECT_FALSE(is_https_url(url)) << url;
}
