/*
 * Tests `unpack_tarball`, which writes a gzip tar archive into a folder. The success case checks
 * files, folders, symbolic and hard links, and that set-id bits are dropped. The parameterised
 * cases list archives that must be refused with a given reason while nothing is written outside
 * the target folder, including escapes that only appear once links are followed. The last test
 * feeds data that is not a whole gzip tar archive.
 */
#include "platform/linux/updater/tarball_builder.hpp"
#include "platform/linux/updater_unpack_linux.hpp"
#include "updater/temp_folder.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <tuple>

using namespace plumwick;
using namespace plumwick::testing;
namespace fs = std::filesystem;

class Unpack : public ::testing::Test {
protected:
    // Creating the folder again on later calls does nothing, so every call answers the same
    // folder.
    fs::path into() {
        fs::create_directories(folder_ / "into");
        return folder_ / "into";
    }

    TempFolder folder_;
};

TEST_F(Unpack, WritesFilesFoldersAndLinksWithTheirPermissions) {
    // Mixes a leading `./` and a trailing slash in names, a program with set-id bits (06755), a
    // relative symbolic link, and a hard link to an earlier member.
    Status unpacked = linux_shell::unpack_tarball(
        tarball({{TarMember::directory, "./bin/", "", 0755},
                 {TarMember::file, "./bin/plumwick-pet", "#!/bin/sh\n", 06755},
                 {TarMember::file, "share/doc/notes.txt", "notes", 0644},
                 {TarMember::symlink, "share/doc/program", "../../bin/plumwick-pet"},
                 {TarMember::hardlink, "share/notes-again.txt", "share/doc/notes.txt"}}),
        into());
    ASSERT_TRUE(unpacked) << unpacked.error().message;
    EXPECT_EQ(read_file(into() / "bin/plumwick-pet"), "#!/bin/sh\n");
    EXPECT_EQ(fs::status(into() / "bin/plumwick-pet").permissions(), fs::perms(0755)) << "set-id bits dropped";
    EXPECT_EQ(read_file(into() / "share/doc/notes.txt"), "notes");
    EXPECT_EQ(fs::read_symlink(into() / "share/doc/program"), "../../bin/plumwick-pet");
    // A link count of 2 shows the hard link shares the file instead of copying it.
    EXPECT_EQ(fs::hard_link_count(into() / "share/doc/notes.txt"), 2u);
}

// Archives that must be refused, with a piece of the reason; nothing may appear outside the folder.
class UnpackRefuses : public Unpack,
                      public ::testing::WithParamInterface<std::tuple<std::string, std::vector<TarMember>, std::string>> {};

TEST_P(UnpackRefuses, AndWritesNothingOutside) {
    // The name only labels the generated test.
    auto [_, members, reason] = GetParam();
    Status unpacked = linux_shell::unpack_tarball(tarball(members), into());
    ASSERT_FALSE(unpacked);
    EXPECT_NE(unpacked.error().message.find(reason), std::string::npos) << unpacked.error().message;
    // Only `into` may exist in the temporary folder afterwards.
    for (const auto& entry : fs::directory_iterator(folder_.path()))
        EXPECT_EQ(entry.path().filename(), "into") << "written outside: " << entry.path();
    // The target of the `Absolute` case must not have been created.
    EXPECT_FALSE(fs::exists("/tmp/plumwick-updater-escaped"));
}

// `LinksThatLeadOutTogether` shows why names cannot be checked as text alone. Read lexically,
// `a/here/../..` is the folder itself, but `a/here` is `a`, so `..` leads to the root of `into`
// and the second `..` leads outside. `HardLinkToALinkElsewhere` hard-links the link `a/up` (target
// `../b`, inside) at the top level, where the same target leads out. `OverwriteALink` names a file
// after an existing link.
INSTANTIATE_TEST_SUITE_P(
    Archives, UnpackRefuses,
    ::testing::Values(
        std::tuple{"DotDot", std::vector<TarMember>{{TarMember::file, "../escaped", "x"}}, "leads out"},
        std::tuple{"DotDotInside", std::vector<TarMember>{{TarMember::file, "bin/../../escaped", "x"}}, "leads out"},
        std::tuple{"Absolute", std::vector<TarMember>{{TarMember::file, "/tmp/plumwick-updater-escaped", "x"}},
                   "absolute"},
        std::tuple{"LinkOut", std::vector<TarMember>{{TarMember::symlink, "up", ".."}}, "leads out"},
        std::tuple{"AbsoluteLink", std::vector<TarMember>{{TarMember::symlink, "tmp", "/tmp"}}, "absolute"},
        std::tuple{"LinksThatLeadOutTogether",
                   std::vector<TarMember>{{TarMember::directory, "a", "", 0755},
                                          {TarMember::symlink, "a/here", "."},
                                          {TarMember::symlink, "escape", "a/here/../.."}},
                   "`escape` is a link that leads out"},
        std::tuple{"DanglingLinkThatLeadsOutThroughAnother",
                   std::vector<TarMember>{{TarMember::directory, "a", "", 0755},
                                          {TarMember::symlink, "a/here", "."},
                                          {TarMember::symlink, "escape", "a/here/../../nowhere"}},
                   "`escape` is a link that leads out"},
        std::tuple{"WriteThroughALink",
                   std::vector<TarMember>{{TarMember::symlink, "dir", "sub"},
                                          {TarMember::directory, "sub", "", 0755},
                                          {TarMember::file, "dir/file", "x"}},
                   "passes through a link"},
        std::tuple{"OverwriteALink",
                   std::vector<TarMember>{{TarMember::symlink, "bin", "sub"}, {TarMember::file, "bin", "x"}},
                   "cannot create bin"},
        std::tuple{"HardLinkToALinkElsewhere",
                   std::vector<TarMember>{{TarMember::directory, "a", "", 0755},
                                          {TarMember::symlink, "a/up", "../b"},
                                          {TarMember::hardlink, "up", "a/up"}},
                   "`up` is a link that leads out"},
        std::tuple{"HardLinkOut", std::vector<TarMember>{{TarMember::hardlink, "passwd", "../../etc/passwd"}},
                   "leads out"},
        std::tuple{"Fifo", std::vector<TarMember>{{TarMember::fifo, "pipe"}}, "neither a file"}),
    [](const auto& info) { return std::get<0>(info.param); });

TEST_F(Unpack, RefusesWhatIsNotAGzipTarArchive) {
    // A zip signature and empty input must both be refused.
    for (const std::string& bytes : {std::string("PK\x03\x04 a zip"), std::string("")}) {
        std::vector<uint8_t> data(bytes.begin(), bytes.end());
        EXPECT_FALSE(linux_shell::unpack_tarball(data, into()));
    }
    auto whole = tarball({{TarMember::file, "bin/plumwick-pet", std::string(4096, 'x')}});
    // Cutting a valid archive in half must be refused rather than giving a partial unpack.
    whole.resize(whole.size() / 2);
    EXPECT_FALSE(linux_shell::unpack_tarball(whole, into()));
}
