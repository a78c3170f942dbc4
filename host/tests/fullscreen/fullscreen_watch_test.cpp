/*
 * Tests the full-screen watch, which reports whether the active window covers the pet, using a
 * fake window system with two side-by-side monitors. A `Desk` builds the standard scene and
 * records each covered or uncovered callback. The parameterised steps each change one fact about
 * the active window or the focus, then check the answer and the number of callbacks. Further tests
 * move the pet between monitors and try a full-screen window on the other monitor, a maximised
 * window, a vanished window and a system without an active-window hint. The last tests cover the
 * window-state property parser and the report that forwards a change to the page and the shared
 * state.
 */
#include "fakes/fake_application.hpp"
#include "fakes/fake_window_system.hpp"
#include "fullscreen/fullscreen_report.hpp"
#include "fullscreen/fullscreen_state.hpp"
#include "fullscreen/fullscreen_watch.hpp"
#include "fullscreen/wm_state.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace plumwick {
namespace {

using testing::FakeWindowSystem;

// The monitors meet at x 1920: kRight starts where kLeft ends, so each frame below lies on exactly
// one monitor.
constexpr DesktopRect kLeft{0, 0, 1920, 1080};
constexpr DesktopRect kRight{1920, 0, 1920, 1080};
constexpr WindowId kVideo = 10;
constexpr WindowId kEditor = 11;
constexpr WindowId kElsewhere = 12;
constexpr WindowId kDesktop = 13;
constexpr WindowId kPet = 14;

// The pet on the left monitor, a full-screen video there, active.
struct Desk {
    FakeWindowSystem windows;
    std::vector<bool> changes;
    std::unique_ptr<FullscreenWatch> watch;

    Desk() {
        windows.monitor_list = {kLeft, kRight};
        // The pet spans 1500..1900 by 700..1080, wholly inside kLeft, so only a full-screen window
        // on the left monitor can cover it.
        windows.pet = DesktopRect{1500, 700, 400, 380};
        windows.windows[kVideo] = {.fullscreen = true, .hidden = false, .mapped = true, .frame = kLeft};
        windows.windows[kEditor] = {.fullscreen = false, .hidden = false, .mapped = true, .frame = {100, 100, 800, 600}};
        windows.windows[kElsewhere] = {.fullscreen = false, .hidden = false, .mapped = true, .frame = {2000, 100, 800, 600}};
        // kDesktop fills the left monitor just like the video, but it has the desktop role, and
        // kPet has our own role; the steps show that focusing either one keeps the cover set by
        // the video.
        windows.windows[kDesktop] = {.fullscreen = false, .hidden = false, .mapped = true, .frame = kLeft};
        windows.windows[kPet] = {.fullscreen = false, .hidden = false, .mapped = true, .frame = *windows.pet};
        windows.roles = {{kDesktop, WindowRole::desktop}, {kPet, WindowRole::ours}};
        windows.active = kVideo;
        // Constructing the watch evaluates at once, so the first callback (true) is already
        // recorded when the constructor returns.
        watch = std::make_unique<FullscreenWatch>(windows, [this](bool covered) { changes.push_back(covered); });
    }
    void activate(std::optional<WindowId> window) {
        windows.active = window;
        watch->active_window_changed();
    }
    void change(const std::function<void(WindowFacts&)>& edit) {
        edit(windows.windows[kVideo]);
        watch->window_changed();
    }
};

// The watch listens to the candidate window only, here the video, as `watched` shows.
TEST(FullscreenWatch, CoversThePetWhileTheActiveWindowHereIsFullScreen) {
    Desk desk;
    EXPECT_TRUE(desk.watch->covered());
    EXPECT_EQ(desk.changes, std::vector<bool>{true});
    EXPECT_EQ(desk.windows.watched, kVideo);
}

struct Step {
    std::string name;
    std::function<void(Desk&)> act;
    bool covered;
};

class FullscreenWatchSteps : public ::testing::TestWithParam<Step> {};

// Every Desk starts covered with one event recorded, so an uncovered result must add exactly one
// more: 2 changes for false and 1 for true.
TEST_P(FullscreenWatchSteps, DecidesFromTheCandidateAlone) {
    Desk desk;
    GetParam().act(desk);
    EXPECT_EQ(desk.watch->covered(), GetParam().covered);
    // One event per change of the answer.
    EXPECT_EQ(desk.changes.size(), GetParam().covered ? 1u : 2u);
}

// Focus moving to a window on the other monitor, to the desktop, to nothing or to our own window
// leaves the video as the candidate, so the answer stays true. Focusing kEditor, a normal window
// on the left monitor, replaces the video and uncovers the pet. Fifty rewrites of unchanged facts
// must add no events.
INSTANTIATE_TEST_SUITE_P(
    Steps, FullscreenWatchSteps,
    ::testing::Values(
        Step{"LeavesFullScreen", [](Desk& d) { d.change([](WindowFacts& f) { f.fullscreen = false; }); }, false},
        Step{"Minimised", [](Desk& d) { d.change([](WindowFacts& f) { f.hidden = true; }); }, false},
        Step{"Unmapped", [](Desk& d) { d.change([](WindowFacts& f) { f.mapped = false; }); }, false},
        Step{"Closed",
             [](Desk& d) {
                 // With the video erased, `facts` returns nullopt, which must count as uncovered.
                 d.windows.windows.erase(kVideo);
                 d.watch->window_changed();
             },
             false},
        Step{"MovedToTheOtherMonitor", [](Desk& d) { d.change([](WindowFacts& f) { f.frame = kRight; }); }, false},
        Step{"FocusToTheOtherMonitor", [](Desk& d) { d.activate(kElsewhere); }, true},
        Step{"FocusToTheDesktop", [](Desk& d) { d.activate(kDesktop); }, true},
        Step{"FocusToNone", [](Desk& d) { d.activate(std::nullopt); }, true},
        Step{"FocusToOurWindow", [](Desk& d) { d.activate(kPet); }, true},
        Step{"AnotherWindowHereActivated", [](Desk& d) { d.activate(kEditor); }, false},
        Step{"StateRewrittenFiftyTimes",
             [](Desk& d) {
                 for (int i = 0; i < 50; ++i) d.change([](WindowFacts&) {});
             },
             true}),
    [](const ::testing::TestParamInfo<Step>& info) { return info.param.name; });

// Moving the pet to x 2500 puts it on the right monitor, away from the video. Moving it back
// restores the cover, and each move gives exactly one callback.
TEST(FullscreenWatch, PetMovedAwayAndBackTellsEachChange) {
    Desk desk;
    desk.windows.pet = DesktopRect{2500, 700, 400, 380};
    desk.watch->layout_changed();
    desk.windows.pet = DesktopRect{1500, 700, 400, 380};
    desk.watch->layout_changed();
    EXPECT_EQ(desk.changes, (std::vector<bool>{true, false, true}));
}

// Once kEditor is the candidate, activating a full-screen kElsewhere on the right monitor changes
// nothing: the watch keeps listening to kEditor and stays uncovered.
TEST(FullscreenWatch, AFullScreenWindowOnTheOtherMonitorChangesNothing) {
    Desk desk;
    desk.activate(kEditor);
    desk.windows.windows[kElsewhere].fullscreen = true;
    desk.windows.windows[kElsewhere].frame = kRight;
    desk.activate(kElsewhere);
    EXPECT_FALSE(desk.watch->covered());
    EXPECT_EQ(desk.windows.watched, kEditor);
}

// A frame exactly filling the left monitor is not enough; only the full-screen state covers.
TEST(FullscreenWatch, AMaximisedWindowDoesNotCover) {
    Desk desk;
    desk.windows.windows[kEditor].frame = kLeft;
    desk.activate(kEditor);
    EXPECT_FALSE(desk.watch->covered());
}

// An activated window whose facts cannot be read is skipped, so the previous candidate, the video,
// keeps both the cover and the watch.
TEST(FullscreenWatch, AWindowGoneBeforeItIsReadIsNotTaken) {
    Desk desk;
    desk.windows.windows.erase(kEditor);
    desk.activate(kEditor);
    EXPECT_TRUE(desk.watch->covered());
    EXPECT_EQ(desk.windows.watched, kVideo);
}

// Built without a Desk: with `supports_active` false, the watch reports uncovered and never calls
// back, even though a full-screen active window sits over the pet.
TEST(FullscreenWatch, NeverCoversWithoutAnActiveWindowHint) {
    FakeWindowSystem windows;
    windows.supports_active = false;
    windows.monitor_list = {kLeft};
    windows.pet = DesktopRect{0, 0, 100, 100};
    windows.windows[kVideo] = {.fullscreen = true, .hidden = false, .mapped = true, .frame = kLeft};
    windows.active = kVideo;
    std::vector<bool> changes;
    FullscreenWatch watch(windows, [&](bool covered) { changes.push_back(covered); });
    watch.active_window_changed();
    EXPECT_FALSE(watch.covered());
    EXPECT_TRUE(changes.empty());
}

// Lays each atom down as four bytes in host byte order, so three atoms give 12 bytes, the layout
// these tests pass with format 32.
std::vector<uint8_t> atoms_bytes(std::initializer_list<uint32_t> atoms) {
    std::vector<uint8_t> bytes(atoms.size() * 4);
    size_t offset = 0;
    for (uint32_t atom : atoms) {
        std::memcpy(bytes.data() + offset, &atom, 4);
        offset += 4;
    }
    return bytes;
}

// Atom 7 matches neither field and is skipped while 300 and 301 are found. A property of another
// type, of format 8, with a length that is not a multiple of four, or empty yields no full-screen
// flag.
TEST(WmState, ReadsOnlyAListOfAtoms) {
    const WmStateAtoms atoms{.fullscreen = 300, .hidden = 301};
    auto both = atoms_bytes({7, 300, 301});
    auto state = wm_state_from_property(4, 32, both, atoms);
    EXPECT_TRUE(state.fullscreen);
    EXPECT_TRUE(state.hidden);

    auto fullscreen = atoms_bytes({300});
    EXPECT_FALSE(wm_state_from_property(6, 32, fullscreen, atoms).fullscreen);  // CARDINAL, not ATOM
    EXPECT_FALSE(wm_state_from_property(4, 8, fullscreen, atoms).fullscreen);
    const std::array<uint8_t, 3> torn{44, 1, 0};
    EXPECT_FALSE(wm_state_from_property(4, 32, torn, atoms).fullscreen);
    EXPECT_FALSE(wm_state_from_property(4, 32, {}, atoms).fullscreen);
}

// Reporting true sets `covered` and emits one event. Setting `pet_suppressed` between the two
// reports shows that the uncovering report clears it as well. Each payload carries only
// `isCovered`.
TEST(FullscreenReport, TellsThePageAndEndsTheSuppressionWithTheCover) {
    testing::FakeApplication app;
    FullscreenState state;
    report_fullscreen_change(app, state, true);
    state.pet_suppressed = true;
    EXPECT_TRUE(state.covered);
    report_fullscreen_change(app, state, false);
    EXPECT_FALSE(state.covered);
    EXPECT_FALSE(state.pet_suppressed);
    ASSERT_EQ(app.emitted.size(), 2u);
    EXPECT_EQ(app.emitted[0].event, "fullscreen-change");
    EXPECT_EQ(app.emitted[0].payload.dump(), R"({"isCovered":true})");
    EXPECT_EQ(app.emitted[1].payload.dump(), R"({"isCovered":false})");
}

} // namespace
} // namespace plumwick
