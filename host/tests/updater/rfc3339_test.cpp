/*
 * Checks check_rfc3339_date_time, which accepts an RFC 3339 date-time and otherwise returns an
 * error whose message names the part at fault.
 */
#include "updater/rfc3339.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

using plumwick::updater::check_rfc3339_date_time;

class Rfc3339Valid : public ::testing::TestWithParam<std::string> {};

TEST_P(Rfc3339Valid, Accepts) {
    auto status = check_rfc3339_date_time(GetParam());
    EXPECT_TRUE(status) << status.error().message;
}

// T and Z may be lower case, and second 60 is allowed for a leap second. 2000 is a leap year
// because it divides by 400, and fractions of any length are accepted.
INSTANTIATE_TEST_SUITE_P(DateTimes, Rfc3339Valid,
                         ::testing::Values("2024-05-01T10:30:00Z", "2024-05-01t10:30:00z", "2024-02-29T23:59:60Z",
                                           "2000-02-29T00:00:00+08:00", "2024-12-31T23:59:59.123456789-05:30"));

// Each malformed text with a piece of the reason it must give.
class Rfc3339Invalid : public ::testing::TestWithParam<std::tuple<std::string, std::string>> {};

TEST_P(Rfc3339Invalid, RefusesWithTheReason) {
    auto [text, reason] = GetParam();
    auto status = check_rfc3339_date_time(text);
    ASSERT_FALSE(status) << text;
    EXPECT_NE(status.error().message.find(reason), std::string::npos) << status.error().message;
}

// 1900 divides by 100 but not by 400, so it has no 29 February. A missing T, offset, fraction
// digit or offset colon is refused, as are an offset hour of 24 and trailing text.
INSTANTIATE_TEST_SUITE_P(
    DateTimes, Rfc3339Invalid,
    ::testing::Values(std::tuple{"", "YYYY-MM-DD"}, std::tuple{"yesterday", "YYYY-MM-DD"},
                      std::tuple{"2024-13-01T00:00:00Z", "month 13"}, std::tuple{"2023-02-29T00:00:00Z", "day 29"},
                      std::tuple{"1900-02-29T00:00:00Z", "day 29"}, std::tuple{"2024-04-31T00:00:00Z", "day 31"},
                      std::tuple{"2024-05-01", "`T`"}, std::tuple{"2024-05-01 10:30:00Z", "`T`"},
                      std::tuple{"2024-05-01T24:00:00Z", "hour 24"}, std::tuple{"2024-05-01T10:60:00Z", "minute 60"},
                      std::tuple{"2024-05-01T10:30:61Z", "second 61"}, std::tuple{"2024-05-01T10:30:00", "offset"},
                      std::tuple{"2024-05-01T10:30:00.Z", "decimal point"},
                      std::tuple{"2024-05-01T10:30:00+0800", "±hh:mm"},
                      std::tuple{"2024-05-01T10:30:00+24:00", "out of range"},
                      std::tuple{"2024-05-01T10:30:00Z ", "after the time zone"}));
