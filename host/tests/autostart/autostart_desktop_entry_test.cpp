/*
 * Tests the desktop-entry autostart component on real files, along with its two text helpers: one
 * builds the quoted Exec argument and one decides whether an entry is switched off. Each fixture
 * test gets its own randomly named root under the system temp directory, which is removed
 * afterwards. The component writes into an autostart subfolder that does not exist until enable
 * creates it. The tests check the entry text, what is_enabled reports, the errors from disable,
 * and that failed writes leave no stray files.
 */
#include "autostart/autostart_desktop_entry.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

using namespace plumwick;
namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A fresh folder standing for the user's configuration folder.
class ConfigFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number keeps repeated or parallel runs from sharing a root; only the root is
        // created, so folder() starts absent.
        root_ = fs::temp_directory_path() / ("autostart-test-" + std::to_string(std::random_device{}()));
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path folder() const { return root_ / "autostart"; }
    // Every component shares the same folder, identifier and display name, so tests vary only the
    // program path; the identifier is also the entry's file stem and Icon value.
    DesktopEntryAutostart component(std::string program_path = "/opt/plumwick/plumwick-pet") const {
        return DesktopEntryAutostart({folder(), "com.corvale.plumwick-pet", "Plumwick Pet", std::move(program_path)});
    }
    fs::path entry() const { return folder() / "com.corvale.plumwick-pet.desktop"; }
    // Lists file names only, to prove that no temporary file survives a write;
    // std::filesystem::directory_iterator throws if the folder is missing.
    std::vector<std::string> folder_listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder())) names.push_back(e.path().filename().string());
        return names;
    }

    static std::string read(const fs::path& path) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Replaces the whole file, which lets tests plant an old entry or append a switch-off mark.
    static void write(const fs::path& path, std::string_view text) { std::ofstream(path) << text; }

private:
    fs::path root_;
};

} // namespace

struct ExecCase {
    const char* path;
    const char* value;
};

class DesktopExecArgument : public ::testing::TestWithParam<ExecCase> {};

TEST_P(DesktopExecArgument, QuotesAndEscapesThePath) {
    // The expected value includes the surrounding double quotes.
    EXPECT_EQ(desktop_exec_argument(GetParam().path), GetParam().value);
}

// Traced: a double quote inside the path is first escaped for the quoted argument and then its
// backslash is escaped again for the entry's string value, giving two backslashes and the quote; $
// and the backquote are treated the same way. A backslash becomes four, percent is doubled because
// Exec reads % as a field code, and a real newline becomes backslash-n. Non-ASCII text passes
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Paths, DesktopExecArgument,
    ::testing::Values(ExecCase{"/usr/bin/plumwick-pet", R"("/usr/bin/plumwick-pet")"},
                      ExecCase{"/home/ann/My Apps/pet", R"("/home/ann/My Apps/pet")"},
                      ExecCase{"/opt/a\"b", R"("/opt/a\\"b")"}, ExecCase{"/opt/$HOME/`x`", R"("/opt/\\$HOME/\\`x\\`")"},
                      ExecCase{"/opt/back\\slash", R"("/opt/back\\\\slash")"},
                      ExecCase{"/opt/100%/pet", R"("/opt/100%%/pet")"},
                      ExecCase{"/opt/new\nline", R"("/opt/new\nline")"},
                      ExecCase{"/opt/ü/宠物", "\"/opt/ü/宠物\""}));

struct SwitchCase {
    const char* name;
    const char* text;
    bool on;
};

class DesktopEntrySwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(DesktopEntrySwitch, ReadsTheSwitchOffMarksOfTheMainGroup) {
    EXPECT_EQ(desktop_entry_switched_on(GetParam().text), GetParam().on);
}

// Spaces around the equals sign and CRLF line ends are accepted. Keys in a later group, comment
// lines and localised keys such as Hidden[de] do not switch the entry off, and Hidden=false and
// enabled=true leave it on.
INSTANTIATE_TEST_SUITE_P(
    Entries, DesktopEntrySwitch,
    ::testing::Values(SwitchCase{"plain", "[Desktop Entry]\nExec=x\n", true},
                      SwitchCase{"hidden", "[Desktop Entry]\nHidden=true\n", false},
                      SwitchCase{"hidden_false", "[Desktop Entry]\nHidden=false\n", true},
                      SwitchCase{"gnome_off", "[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", false},
                      SwitchCase{"gnome_on", "[Desktop Entry]\nX-GNOME-Autostart-enabled=true\n", true},
                      SwitchCase{"spaces_round_equals", "[Desktop Entry]\r\nHidden = true\r\n", false},
                      SwitchCase{"other_group", "[Desktop Entry]\nExec=x\n[Desktop Action a]\nHidden=true\n", true},
                      SwitchCase{"comment", "[Desktop Entry]\n# Hidden=true\n", true},
                      SwitchCase{"localised_key", "[Desktop Entry]\nHidden[de]=true\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigFolder, EnableWritesTheEntryCreatingTheFolder) {
    // The path contains a space, so Exec must carry it quoted; the entry text is checked whole,
    // field order included.
    ASSERT_TRUE(component("/opt/Plumwick Pet/plumwick-pet").enable());
    EXPECT_EQ(read(entry()), "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Plumwick Pet\n"
                             "Exec=\"/opt/Plumwick Pet/plumwick-pet\"\n"
                             "Icon=com.corvale.plumwick-pet\n"
                             "Terminal=false\n"
                             "X-GNOME-Autostart-enabled=true\n");
    // Exactly one name means the temporary file used for the write is gone.
    EXPECT_THAT(folder_listing(), ElementsAre("com.corvale.plumwick-pet.desktop"));
}

TEST_F(ConfigFolder, IsEnabledOnlyForAnEntryThatExistsAndIsNotSwitchedOff) {
    auto autostart = component();
    // value_or(true) makes an error fail the check, so a missing folder must answer a plain false,
    // not an error.
    EXPECT_EQ(autostart.is_enabled().value_or(true), false); // no folder yet
    ASSERT_TRUE(autostart.enable());
    EXPECT_EQ(autostart.is_enabled().value_or(false), true);
    // An existing, otherwise valid entry with a Hidden mark counts as off even though the file
    // remains.
    write(entry(), read(entry()) + "Hidden=true\n");
    EXPECT_EQ(autostart.is_enabled().value_or(true), false);
}

TEST_F(ConfigFolder, EnablingAgainClearsASwitchOffMark) {
    auto autostart = component();
    fs::create_directories(folder());
    write(entry(), "[Desktop Entry]\nType=Application\nExec=/old\nX-GNOME-Autostart-enabled=false\n");
    ASSERT_EQ(autostart.is_enabled().value_or(true), false);
    // enable rewrites the whole entry rather than only removing the mark, so the old Exec is
    // replaced too.
    ASSERT_TRUE(autostart.enable());
    EXPECT_EQ(autostart.is_enabled().value_or(false), true);
    EXPECT_THAT(read(entry()), HasSubstr("Exec=\"/opt/plumwick/plumwick-pet\"\n"));
}

TEST_F(ConfigFolder, DisableRemovesTheEntryAndFailsWhenThereIsNone) {
    auto autostart = component();
    // Disabling with no entry is an error rather than a no-op; the final disable fails the same
    // way after removal.
    Status absent = autostart.disable();
    ASSERT_FALSE(absent);
    EXPECT_THAT(absent.error().message, HasSubstr("no autostart entry"));

    ASSERT_TRUE(autostart.enable());
    ASSERT_TRUE(autostart.disable());
    EXPECT_FALSE(fs::exists(entry()));
    EXPECT_EQ(autostart.is_enabled().value_or(true), false);
    EXPECT_FALSE(autostart.disable());
}

TEST_F(ConfigFolder, AMovedProgramKeepsTheOldPathUntilEnabledAgain) {
    ASSERT_TRUE(component("/old/place/plumwick-pet").enable());
    auto moved = component("/new/place/plumwick-pet");
    // is_enabled looks only at existence and the switch-off marks, not at whether Exec still names
    // the current program.
    EXPECT_EQ(moved.is_enabled().value_or(false), true);
    EXPECT_THAT(read(entry()), HasSubstr("Exec=\"/old/place/plumwick-pet\""));
    ASSERT_TRUE(moved.enable());
    EXPECT_THAT(read(entry()), HasSubstr("Exec=\"/new/place/plumwick-pet\""));
}

TEST_F(ConfigFolder, AFailedWriteLeavesNoTemporaryFileBehind) {
    // A folder in the entry's place makes the final rename fail.
    fs::create_directories(entry() / "occupied");
    // The entry's name is taken by a folder, so the only name listed is that folder; a temporary
    // file written beside it must have been removed.
    Status enabled = component().enable();
    ASSERT_FALSE(enabled);
    EXPECT_THAT(enabled.error().message, HasSubstr("cannot replace"));
    EXPECT_THAT(folder_listing(), ElementsAre("com.corvale.plumwick-pet.desktop"));
}

TEST_F(ConfigFolder, AnUnusableFolderIsAnErrorNotACrash) {
    // A plain file stands where the autostart folder belongs, so neither creating it nor removing
    // from it can work; both calls return a failing Status.
    write(folder(), "a file where the folder should be");
    auto autostart = component();
    EXPECT_FALSE(autostart.enable());
    EXPECT_FALSE(autostart.disable());
}
