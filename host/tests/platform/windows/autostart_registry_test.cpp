/*
 * Tests `RegistryAutostart` against a fake registry holding the Run key and the startup approval
 * key. `enable` writes a Run entry with the path and a trailing space, plus an approval mark when
 * that key exists. `disable` deletes only the Run entry. `is_enabled` combines the entry's type
 * with the mark's bytes. Failure cases make the fake refuse opening or writing a key, and they
 * check the error text of each operation.
 */
#include "fakes/fake_registry.hpp"
#include "platform/windows/autostart_registry.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

using namespace plumwick;
using plumwick::testing::FakeRegistry;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Copies of the key names, used as map keys of `FakeRegistry::keys`.
const std::string kRun(kRunKey);
const std::string kApprovedRun(kStartupApprovedRunKey);
constexpr const char* kPath = R"(C:\Program Files\Plumwick Pet\plumwick-pet.exe)";

// Both keys exist but hold no values.
FakeRegistry fresh_hive() {
    FakeRegistry registry;
    registry.keys[kRun] = {};
    registry.keys[kApprovedRun] = {};
    return registry;
}

std::vector<uint8_t> text_bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The mark `enable` writes: twelve bytes, 0x02 followed by zeros. The state cases show that a mark
// of at least eight bytes ending in eight nonzero bytes switches the entry off, while zero tails,
// shorter marks and empty marks leave it on.
const std::vector<uint8_t> kApprovedMark{0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const std::vector<uint8_t> kSwitchedOffMark{0x03, 0, 0, 0, 0x1f, 0x8b, 0x2c, 0x4e, 0x51, 0x7a, 0xd9, 0x01};

} // namespace

// The entry must be a string type holding the path followed by one space. `is_enabled` must then
// read it back as on.
TEST(RegistryAutostart, EnableWritesTheRunEntryWithATrailingSpaceAndTheApprovalMark) {
    FakeRegistry registry = fresh_hive();
    RegistryAutostart autostart(registry, "Plumwick Pet", kPath);
    ASSERT_TRUE(autostart.enable());

    auto run = registry.read(kRun, "Plumwick Pet");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->type, RegistryValueType::string);
    EXPECT_EQ(run->data, text_bytes(std::string(kPath) + " "));
    auto mark = registry.read(kApprovedRun, "Plumwick Pet");
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->type, RegistryValueType::binary);
    EXPECT_EQ(mark->data, kApprovedMark);
    EXPECT_EQ(autostart.is_enabled().value_or(false), true);
}

// Arguments follow the path, each preceded by one space.
TEST(RegistryAutostart, LaunchArgumentsFollowThePathJoinedBySpaces) {
    FakeRegistry registry = fresh_hive();
    RegistryAutostart autostart(registry, "Plumwick Pet", kPath, {"--minimized", "--quiet"});
    EXPECT_EQ(autostart.command_line(), std::string(kPath) + " --minimized --quiet");
}

// Without the approval key, `enable` still succeeds and does not create that key.
TEST(RegistryAutostart, EnableWithoutTheApprovalKeyWritesTheRunEntryAlone) {
    FakeRegistry registry;
    registry.keys[kRun] = {};
    RegistryAutostart autostart(registry, "Plumwick Pet", kPath);
    ASSERT_TRUE(autostart.enable());
    EXPECT_TRUE(registry.read(kRun, "Plumwick Pet"));
    EXPECT_FALSE(registry.keys.contains(kApprovedRun));
}

// `break_it` sabotages the fake before the autostart object is made, `operation` runs one call,
// and `message_part` must appear in the error.
struct FailureCase {
    const char* name;
    std::function<void(FakeRegistry&)> break_it;
    std::function<Status(RegistryAutostart&)> operation;
    const char* message_part;
};

class RegistryAutostartFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(RegistryAutostartFailure, AnswersAnErrorText) {
    FakeRegistry registry = fresh_hive();
    GetParam().break_it(registry);
    RegistryAutostart autostart(registry, "Plumwick Pet", kPath);
    Status result = GetParam().operation(autostart);
    ASSERT_FALSE(result);
    EXPECT_THAT(result.error().message, HasSubstr(GetParam().message_part));
}

// These adapters give all three operations the same `Status` signature. `ask` keeps only the error
// of `is_enabled` and drops its answer.
Status enable(RegistryAutostart& a) { return a.enable(); }
Status disable(RegistryAutostart& a) { return a.disable(); }
Status ask(RegistryAutostart& a) {
    auto answer = a.is_enabled();
    if (!answer) return answer.error();
    return success();
}

// `disable_without_entry` breaks nothing: disabling without a Run entry is itself an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryAutostartFailure,
    ::testing::Values(
        FailureCase{"enable_run_key_closed", [](auto& r) { r.refuse_open.insert(kRun); }, enable, "run key"},
        FailureCase{"enable_run_write_refused", [](auto& r) { r.refuse_write.insert(kRun); }, enable,
                    "run entry"},
        FailureCase{"enable_approval_write_refused", [](auto& r) { r.refuse_write.insert(kApprovedRun); }, enable,
                    "approval"},
        FailureCase{"disable_run_key_closed", [](auto& r) { r.refuse_open.insert(kRun); }, disable, "run key"},
        FailureCase{"disable_without_entry", [](auto&) {}, disable, "does not exist"},
        FailureCase{"is_enabled_run_key_closed", [](auto& r) { r.refuse_open.insert(kRun); }, ask, "run key"}),
    [](const auto& info) { return std::string(info.param.name); });

// `disable` deletes only the Run entry, and `is_enabled` then answers false.
TEST(RegistryAutostart, DisableDeletesTheRunEntryAndLeavesTheMark) {
    FakeRegistry registry = fresh_hive();
    RegistryAutostart autostart(registry, "Plumwick Pet", kPath);
    ASSERT_TRUE(autostart.enable());
    ASSERT_TRUE(autostart.disable());
    EXPECT_FALSE(registry.read(kRun, "Plumwick Pet"));
    EXPECT_TRUE(registry.read(kApprovedRun, "Plumwick Pet"));
    EXPECT_EQ(autostart.is_enabled().value_or(true), false);
}

struct StateCase {
    const char* name;
    std::optional<RegistryValueType> run_type;
    std::optional<std::vector<uint8_t>> mark; // nullopt: no value
    bool approval_key_exists;
    bool enabled;
};

class RegistryAutostartState : public ::testing::TestWithParam<StateCase> {};

TEST_P(RegistryAutostartState, IsEnabledReadsTheEntryAndTheMark) {
    const StateCase& c = GetParam();
    FakeRegistry registry;
    registry.keys[kRun] = {};
    if (c.approval_key_exists) registry.keys[kApprovedRun] = {};
    // The data is the same for every type, so only the type decides the string-versus-number cases
    // below.
    if (c.run_type) registry.keys[kRun]["Plumwick Pet"] = {*c.run_type, text_bytes(std::string(kPath) + " ")};
    if (c.mark) registry.keys[kApprovedRun]["Plumwick Pet"] = {RegistryValueType::binary, *c.mark};

    RegistryAutostart autostart(registry, "Plumwick Pet", kPath);
    auto answer = autostart.is_enabled();
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, c.enabled);
}

using enum RegistryValueType;
using Bytes = std::vector<uint8_t>;

// String, expandable and multi-string entries count as on, while numeric and binary entries count
// as off. A missing approval key or missing mark does not switch an entry off.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryAutostartState,
    ::testing::Values(StateCase{"no_entry", std::nullopt, kApprovedMark, true, false},
                      StateCase{"string_entry_approved", string, kApprovedMark, true, true},
                      StateCase{"expandable_string_entry", expand_string, std::nullopt, true, true},
                      StateCase{"multi_string_entry", multi_string, std::nullopt, true, true},
                      StateCase{"number_entry", dword, std::nullopt, true, false},
                      StateCase{"binary_entry", binary, std::nullopt, true, false},
                      StateCase{"no_approval_key", string, std::nullopt, false, true},
                      StateCase{"no_mark", string, std::nullopt, true, true},
                      StateCase{"switched_off_mark", string, kSwitchedOffMark, true, false},
                      StateCase{"eight_nonzero_bytes", string, Bytes(8, 0xff), true, false},
                      StateCase{"eight_zero_bytes", string, Bytes(8, 0), true, true},
                      StateCase{"short_nonzero_mark", string, Bytes(7, 0xff), true, true},
                      StateCase{"nonzero_only_before_last_eight", string,
                                Bytes{0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0, 0, 0, 0}, true, true},
                      StateCase{"empty_mark", string, Bytes{}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// `enable` replaces a switched-off mark with the approved mark.
TEST(RegistryAutostart, EnablingAgainClearsTheSwitchOffMark) {
    FakeRegistry registry = fresh_hive();
    registry.keys[kRun]["Plumwick Pet"] = {string, text_bytes(std::string(kPath) + " ")};
    registry.keys[kApprovedRun]["Plumwick Pet"] = {binary, kSwitchedOffMark};
    RegistryAutostart autostart(registry, "Plumwick Pet", kPath);
    ASSERT_EQ(autostart.is_enabled().value_or(true), false);

    ASSERT_TRUE(autostart.enable());
    EXPECT_EQ(autostart.is_enabled().value_or(false), true);
    EXPECT_EQ(registry.read(kApprovedRun, "Plumwick Pet")->data, kApprovedMark);
}

// `is_enabled` does not compare the stored path with this copy's path: any suitable entry counts
// as on. Only `enable` rewrites the path.
TEST(RegistryAutostart, AMovedProgramKeepsTheOldPathUntilEnabledAgain) {
    FakeRegistry registry = fresh_hive();
    RegistryAutostart old_copy(registry, "Plumwick Pet", R"(C:\old\plumwick-pet.exe)");
    ASSERT_TRUE(old_copy.enable());

    RegistryAutostart moved_copy(registry, "Plumwick Pet", R"(D:\new\plumwick-pet.exe)");
    EXPECT_EQ(moved_copy.is_enabled().value_or(false), true);
    EXPECT_EQ(registry.read(kRun, "Plumwick Pet")->data, text_bytes(R"(C:\old\plumwick-pet.exe )"));
    ASSERT_TRUE(moved_copy.enable());
    EXPECT_EQ(registry.read(kRun, "Plumwick Pet")->data, text_bytes(R"(D:\new\plumwick-pet.exe )"));
}
