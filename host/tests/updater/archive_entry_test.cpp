/*
 * Checks contained_entry_path, which returns an archive entry's normalised relative path. It fails
 * when the entry or a link's target would land outside the extraction folder or is absolute, and
 * when the entry has no name, a symlink has no target, or the entry is neither a file, a directory
 * nor a link. Each error names the path in backticks.
 */
#include "updater/archive_entry.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

using namespace plumwick::updater;

class ContainedEntry : public ::testing::TestWithParam<std::tuple<ArchiveEntry, std::string>> {};

TEST_P(ContainedEntry, IsKeptWithItsNormalisedPath) {
    auto [entry, expected] = GetParam();
    auto path = contained_entry_path(entry);
    ASSERT_TRUE(path) << path.error().message;
    EXPECT_EQ(*path, expected);
}

// Leading ./ and doubled slashes are dropped, a directory loses its trailing slash, and ./ alone
// becomes the empty root path. Symlink targets resolve from the link's folder: from share/a/b,
// three .. steps reach the root and stay in. Hard link targets such as ./bin/plumwick-pet are read
// from the root.
INSTANTIATE_TEST_SUITE_P(
    Entries, ContainedEntry,
    ::testing::Values(std::tuple{ArchiveEntry{"bin/plumwick-pet"}, "bin/plumwick-pet"},
                      std::tuple{ArchiveEntry{"./bin//plumwick-pet"}, "bin/plumwick-pet"},
                      std::tuple{ArchiveEntry{"./", EntryKind::directory}, ""},
                      std::tuple{ArchiveEntry{"share/icons/", EntryKind::directory}, "share/icons"},
                      std::tuple{ArchiveEntry{"lib/libx.so", EntryKind::symlink, "libx.so.1"}, "lib/libx.so"},
                      std::tuple{ArchiveEntry{"share/a/b/link", EntryKind::symlink, "../../../bin/./tool"},
                                 "share/a/b/link"},
                      std::tuple{ArchiveEntry{"bin/x", EntryKind::symlink, "sub/../y"}, "bin/x"},
                      std::tuple{ArchiveEntry{"bin/copy", EntryKind::hardlink, "./bin/plumwick-pet"}, "bin/copy"}));

// Entries that would land outside the folder, with a piece of the reason.
class RefusedEntry : public ::testing::TestWithParam<std::tuple<ArchiveEntry, std::string>> {};

TEST_P(RefusedEntry, IsRefused) {
    auto [entry, reason] = GetParam();
    auto path = contained_entry_path(entry);
    ASSERT_FALSE(path) << entry.path;
    EXPECT_NE(path.error().message.find(reason), std::string::npos) << path.error().message;
    EXPECT_NE(path.error().message.find("`" + entry.path + "`"), std::string::npos) << path.error().message;
}

// Trace for bin/dip: from bin, the first .. reaches the root and the second leaves it. The target
// is refused even though it would come back to bin/x, so every step of a path has to stay inside.
INSTANTIATE_TEST_SUITE_P(
    Entries, RefusedEntry,
    ::testing::Values(
        std::tuple{ArchiveEntry{"/etc/passwd"}, "absolute"}, std::tuple{ArchiveEntry{"../evil"}, "leads out"},
        std::tuple{ArchiveEntry{"bin/../../evil"}, "leads out"},
        std::tuple{ArchiveEntry{"bin/..", EntryKind::directory}, "leads out"},
        std::tuple{ArchiveEntry{"bin/sh", EntryKind::symlink, "/bin/sh"}, "absolute"},
        std::tuple{ArchiveEntry{"escape", EntryKind::symlink, ".."}, "leads out"},
        std::tuple{ArchiveEntry{"bin/up", EntryKind::symlink, "../../home"}, "leads out"},
        std::tuple{ArchiveEntry{"bin/dip", EntryKind::symlink, "../../bin/x"}, "leads out"},
        std::tuple{ArchiveEntry{"bin/none", EntryKind::symlink, ""}, "without a target"},
        std::tuple{ArchiveEntry{"bin/hard", EntryKind::hardlink, "/etc/shadow"}, "absolute"},
        std::tuple{ArchiveEntry{"bin/hard", EntryKind::hardlink, "../outside"}, "leads out"},
        std::tuple{ArchiveEntry{"dev/null", EntryKind::other}, "neither"},
        std::tuple{ArchiveEntry{"."}, "no name"}));
