/*
 * Tests PortalGlobalShortcuts, which binds the toggle shortcut through a desktop portal, against
 * FakeShortcutPortal. The portal's listener reports presence, activation and deactivation. A
 * session request is answered by calling its stored callback with a session path, after which one
 * bind request is sent; its done callback carries the reply. Rig wires this up and collects the
 * lines reported and the states passed to the handler. Activations count only for the bound
 * session and shortcut id, and a portal that leaves releases a held key and voids its session.
 */
#include "shortcut/portal_shortcuts.hpp"

#include "fakes/fake_shortcut_portal.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace plumwick;
using plumwick::testing::FakeShortcutPortal;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr const char* kSession = "/org/freedesktop/portal/desktop/session/1_42/pet";

struct Rig {
    FakeShortcutPortal portal;
    std::vector<std::string> lines;
    std::vector<ShortcutState> presses;
    // Each reported line is pushed into lines, so the tests compare the exact text.
    PortalGlobalShortcuts shortcuts{portal, [this](const std::string& line) { lines.push_back(line); }};

    Rig() {
        // Registration alone requests no session. bind_with below expects exactly one session
        // request, and only after the portal reports itself present.
        EXPECT_TRUE(shortcuts.register_shortcut(kToggleShortcut, [this](ShortcutState s) { presses.push_back(s); }));
    }
    // The portal is there, gives a session and answers the binding.
    void bind_with(Result<PortalBindReply> reply) {
        // Each step asserts exactly one request, so a duplicate session or bind request fails the
        // test.
        portal.listener.on_presence(true);
        ASSERT_EQ(portal.session_requests.size(), 1u);
        portal.session_requests.back()(std::string(kSession));
        ASSERT_EQ(portal.bind_requests.size(), 1u);
        portal.bind_requests.back().done(std::move(reply));
    }
    void press(const std::string& session = kSession, const std::string& id = "Ctrl+Shift+P") {
        portal.listener.on_activated(session, id);
    }
    void release() { portal.listener.on_deactivated(kSession, "Ctrl+Shift+P"); }
};

// A successful reply: code 0, with the "Ctrl+Shift+P" id bound to the given trigger text. The
// report line repeats that text in parentheses.
PortalBindReply bound_as(std::string trigger) { return {0, {{"Ctrl+Shift+P", std::move(trigger)}}}; }

} // namespace

TEST(PortalTrigger, UsesThePortalsModifierNamesAndTheSmallLetter) {
    // Modifiers use the portal's upper-case names, with super written LOGO, and the key is
    // lower-cased, so 'Q' becomes "q".
    EXPECT_EQ(portal_trigger(kToggleShortcut), "CTRL+SHIFT+p");
    // ALT comes before LOGO whatever order the flags were combined in.
    EXPECT_EQ(portal_trigger({ShortcutModifier::super | ShortcutModifier::alt, 'Q'}), "ALT+LOGO+q");
}

TEST(PortalGlobalShortcuts, BindsInTheNewSessionAndTurnsActivationsIntoOnePressAndOneRelease) {
    Rig rig;
    rig.bind_with(bound_as("Ctrl+Shift+P"));
    const auto& asked = rig.portal.bind_requests[0];
    EXPECT_EQ(asked.session, kSession);
    ASSERT_EQ(asked.shortcuts.size(), 1u);
    EXPECT_EQ(asked.shortcuts[0].id, "Ctrl+Shift+P");
    EXPECT_EQ(asked.shortcuts[0].description, "显示或隐藏宠物");
    EXPECT_EQ(asked.shortcuts[0].preferred_trigger, "CTRL+SHIFT+p");
    EXPECT_THAT(rig.lines, ElementsAre("the shortcut Ctrl+Shift+P is bound through the desktop portal (Ctrl+Shift+P)"));

    rig.press();
    // Three activations add nothing: a repeat without a deactivation between, one from another
    // session, and one for another id. The release and the next press each add one state.
    rig.press(); // held: the desktop repeats
    rig.press("/org/freedesktop/portal/desktop/session/1_42/other");
    rig.press(kSession, "Ctrl+Shift+Q");
    rig.release();
    rig.press();
    EXPECT_THAT(rig.presses, ElementsAre(ShortcutState::pressed, ShortcutState::released, ShortcutState::pressed));
}

struct Outcome {
    const char* name;
    Result<PortalBindReply> reply;
    const char* line;
};

class PortalBindOutcome : public ::testing::TestWithParam<Outcome> {};

TEST_P(PortalBindOutcome, SaysWhatBecameOfTheShortcutAndIgnoresActivations) {
    Rig rig;
    // Each reply below leaves the shortcut unbound, so the later press reaches no handler.
    rig.bind_with(GetParam().reply);
    EXPECT_THAT(rig.lines, ElementsAre(GetParam().line));
    rig.press();
    EXPECT_THAT(rig.presses, IsEmpty());
}

// Code 1, and a success that binds some other id, both count as refused. Code 2 and a failed call
// count as could not be bound, and the line gives the reason.
INSTANTIATE_TEST_SUITE_P(
    Replies, PortalBindOutcome,
    ::testing::Values(
        Outcome{"CancelledByTheUser", PortalBindReply{1, {}},
                "the shortcut Ctrl+Shift+P was refused on this desktop; the tray's show/hide still works"},
        Outcome{"AcceptedWithoutTheShortcut", PortalBindReply{0, {{"Something else", "F1"}}},
                "the shortcut Ctrl+Shift+P was refused on this desktop; the tray's show/hide still works"},
        Outcome{"EndedOtherwise", PortalBindReply{2, {}},
                "the shortcut Ctrl+Shift+P could not be bound through the desktop portal: the desktop portal ended "
                "the request; the tray's show/hide still works"},
        Outcome{"CallFailed", Error{"org.freedesktop.DBus.Error.AccessDenied"},
                "the shortcut Ctrl+Shift+P could not be bound through the desktop portal: "
                "org.freedesktop.DBus.Error.AccessDenied; the tray's show/hide still works"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PortalGlobalShortcuts, WithoutAPortalSaysSoOnceAndBindsWhenOneAppears) {
    Rig rig;
    // Absence reported twice yields one line, and no session is requested while the portal is
    // away.
    rig.portal.listener.on_presence(false);
    rig.portal.listener.on_presence(false);
    EXPECT_THAT(rig.lines,
                ElementsAre("the shortcut Ctrl+Shift+P is unavailable on this desktop; the tray's show/hide still works"));
    EXPECT_THAT(rig.portal.session_requests, IsEmpty());

    rig.lines.clear();
    rig.bind_with(bound_as("Ctrl+Shift+P"));
    rig.press();
    EXPECT_THAT(rig.presses, ElementsAre(ShortcutState::pressed));

    // The portal leaves with the key down: it is let go of, and the old session's keys no longer count.
    rig.portal.listener.on_presence(false);
    // Losing the portal while the key is held yields a released state at once, and a later press
    // from the old session counts for nothing.
    EXPECT_THAT(rig.presses, ElementsAre(ShortcutState::pressed, ShortcutState::released));
    rig.press();
    EXPECT_EQ(rig.presses.size(), 2u);
    EXPECT_EQ(rig.lines.back(), "the shortcut Ctrl+Shift+P is unavailable on this desktop; the tray's show/hide still works");
}

TEST(PortalGlobalShortcuts, DropsTheAnswerOfASessionRequestedBeforeThePortalLeft) {
    Rig rig;
    rig.portal.listener.on_presence(true);
    rig.portal.listener.on_presence(false);
    // The answer to the first session request arrives after the portal left, so it is dropped and
    // no bind request follows.
    rig.portal.session_requests[0](std::string(kSession));
    EXPECT_THAT(rig.portal.bind_requests, IsEmpty());

    rig.portal.listener.on_presence(true);
    // The portal's return requests a new session, and only that session leads to a bind.
    ASSERT_EQ(rig.portal.session_requests.size(), 2u);
    rig.portal.session_requests[1](std::string(kSession));
    ASSERT_EQ(rig.portal.bind_requests.size(), 1u);
}
