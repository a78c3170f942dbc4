#include "input/input_monitor_keys.hpp"
#include "platform/windows/input_source_win32.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using namespace plumwick;
using namespace plumwick::windows_shell;

namespace {

// GetAsyncKeyState's stand-in: records each question and answers from `answers`.
std::vector<int> asked;
// Indexed by the key's low byte and zeroed in SetUp, so every key reads as up unless a test sets
// it.
SHORT answer_for_key[256];

SHORT WINAPI recording_key_state(int key) {
    asked.push_back(key);
    return answer_for_key[key & 0xFF];
}

class RecordedKeys : public testing::Test {
protected:
    void SetUp() override {
        asked.clear();
        std::fill(std::begin(answer_for_key), std::end(answer_for_key), SHORT(0));
    }
    Win32InputSource source{&recording_key_state};
};

} // namespace

// With no key down, every scan runs to its end. scan_clicking asks two keys, 0x01 and 0x02, so
// typing level 1 asks 33 keys (35 − 2) and level 5 asks 70 (72 − 2).
TEST_F(RecordedKeys, AskOncePerKeyInTheScanOrder35And72Times) {
    EXPECT_FALSE(scan_typing(source, 1));
    EXPECT_FALSE(scan_clicking(source));
    ASSERT_EQ(asked.size(), 35u);
    EXPECT_THAT(std::vector<int>(asked.begin(), asked.begin() + 8),
                testing::ElementsAre(0x08, 0x09, 0x0D, 0x10, 0x11, 0x12, 0x20, 'A'));
    EXPECT_THAT(std::vector<int>(asked.end() - 2, asked.end()), testing::ElementsAre(0x01, 0x02));

    asked.clear();
    EXPECT_FALSE(scan_typing(source, 5));
    EXPECT_FALSE(scan_clicking(source));
    ASSERT_EQ(asked.size(), 72u);
    EXPECT_EQ(asked[33], '0');
    EXPECT_EQ(asked[43], 0x60);
    EXPECT_EQ(asked[69], 0xDE);
}

// 0x0001 alone reads as up; any answer with 0x8000 set reads as down.
TEST_F(RecordedKeys, OnlyTheTopBitMeansDown) {
    answer_for_key['A'] = 0x0001; // pressed since the last question, but up now
    EXPECT_FALSE(source.is_down('A'));
    answer_for_key['A'] = SHORT(0x8000);
    EXPECT_TRUE(source.is_down('A'));
    answer_for_key['A'] = SHORT(0x8001);
    EXPECT_TRUE(source.is_down('A'));
}

// 0x10 is fourth in the scan order, so the scan stops after four questions.
TEST_F(RecordedKeys, ScanStopsAtTheFirstKeyDown) {
    answer_for_key[0x10] = SHORT(0x8000); // Shift
    EXPECT_TRUE(scan_typing(source, 5));
    EXPECT_EQ(asked.size(), 4u);
}

// Ten million ticks make one second, and the fraction is dropped. For example 133000000000000000 −
// 116444736000000000 = 16555264000000000, and divided by 10000000 that gives 1655526400. Values at
// or below the offset give 0.
TEST(FileTimeClock, ConvertsToWholeUnixSeconds) {
    struct Case {
        uint64_t file_time;
        uint64_t unix_seconds;
    };
    for (auto [file_time, unix_seconds] : std::vector<Case>{
             {0, 0},
             {116444736000000000ULL - 1, 0},
             {116444736000000000ULL, 0},
             {116444736000000000ULL + 9999999, 0},
             {116444736000000000ULL + 10000000, 1},
             {133000000000000000ULL, 1655526400},
         })
        EXPECT_EQ(unix_seconds_from_file_time(file_time), unix_seconds) << file_time;
}

TEST(FileTimeClock, ReadsTheSystemClock) {
    Win32MonitorClock clock;
    EXPECT_GT(clock.unix_seconds(), 1700000000u);
}
