/*
 * Checks the argument helpers that read one typed field from a call's argument object. It covers
 * the exact bounds of the signed 32-bit and unsigned 64-bit readers, the strictness of the boolean
 * reader, and the wording of errors. The with helper wraps a JSON value text as the field v.
 */
#include "channel/args.hpp"

#include <gtest/gtest.h>

using namespace plumwick;

namespace {

Json with(const char* value_json) { return Json::parse(std::string(R"({"v":)") + value_json + "}"); }

} // namespace

TEST(Args, SignedThirtyTwoBit) {
    // Both 32-bit limits are accepted and one beyond either is refused; 1.0 is refused despite
    // being whole, so any float is rejected, as are strings, null and booleans.
    const std::pair<const char*, bool> cases[] = {
        {"0", true},     {"-2147483648", true}, {"2147483647", true},  {"2147483648", false},
        {"-2147483649", false}, {"1.5", false}, {"1.0", false},        {"\"1\"", false},
        {"null", false}, {"true", false},       {"18446744073709551615", false},
    };
    for (auto [value, ok] : cases) EXPECT_EQ(bool(args::i32(with(value), "v", "cmd")), ok) << value;
}

TEST(Args, UnsignedSixtyFourBit) {
    // 2^64 − 1 is accepted and 2^64 is refused, as are negatives, floats, strings and null.
    const std::pair<const char*, bool> cases[] = {
        {"0", true}, {"18446744073709551615", true}, {"-1", false}, {"18446744073709551616", false},
        {"2.0", false}, {"\"2\"", false}, {"null", false},
    };
    for (auto [value, ok] : cases) EXPECT_EQ(bool(args::u64(with(value), "v", "cmd")), ok) << value;
    EXPECT_EQ(*args::u64(with("18446744073709551615"), "v", "cmd"), UINT64_MAX);
    // Integers stored as signed values (built in code rather than parsed) count too.
    EXPECT_EQ(*args::u64(Json{{"v", 9}}, "v", "cmd"), 9u);
    EXPECT_FALSE(args::u64(Json{{"v", -9}}, "v", "cmd"));
}

TEST(Args, BooleansAreOnlyTrueAndFalse) {
    EXPECT_TRUE(*args::boolean(with("true"), "v", "cmd"));
    EXPECT_FALSE(*args::boolean(with("false"), "v", "cmd"));
    // Numbers, the string "true" and null are refused; only JSON true and false pass.
    for (const char* value : {"1", "0", "\"true\"", "null"})
        EXPECT_FALSE(args::boolean(with(value), "v", "cmd")) << value;
}

TEST(Args, TheErrorNamesTheArgumentAndTheCommand) {
    // The field w is absent; the message must quote it in backticks and name the command.
    auto missing = args::i32(Json::parse(R"({"width":1})"), "w", "update_pet_bounds");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().message.find("`w`"), std::string::npos);
    EXPECT_NE(missing.error().message.find("update_pet_bounds"), std::string::npos);
}
