/*
 * Keeps the registered shortcuts and binds them through the desktop portal whenever the portal is
 * present. The first registration starts listening. Each presence report clears the session; if
 * the portal is there, bind_all opens a session and binds every entry in one request, and on_bound
 * turns the reply into a state that is announced through say_. Key reports from the bound session
 * reach each matching entry's handler through its ShortcutKeyTracker. attempt_ goes up on every
 * presence change and every bind, so late answers to earlier requests are dropped.
 */
#include "shortcut/portal_shortcuts.hpp"

#include <algorithm>
#include <cctype>

namespace plumwick {

namespace {

// The portal answers a request that the user dismissed with this code.
constexpr uint32_t kCancelledByTheUser = 1;

} // namespace

std::string portal_trigger(const Shortcut& shortcut) {
    std::string trigger;
    if (has_modifier(shortcut.modifiers, ShortcutModifier::control)) trigger += "CTRL+";
    if (has_modifier(shortcut.modifiers, ShortcutModifier::shift)) trigger += "SHIFT+";
    if (has_modifier(shortcut.modifiers, ShortcutModifier::alt)) trigger += "ALT+";
    if (has_modifier(shortcut.modifiers, ShortcutModifier::super)) trigger += "LOGO+";
    // The key is named by its keysym, which for a letter is the small letter.
    trigger += char(std::tolower(static_cast<unsigned char>(shortcut.key)));
    return trigger;
}

PortalGlobalShortcuts::PortalGlobalShortcuts(ShortcutPortal& portal, Say say) : portal_(portal), say_(std::move(say)) {}

Status PortalGlobalShortcuts::register_shortcut(const Shortcut& shortcut, std::function<void(ShortcutState)> handler) {
    // The purpose is copied into the entry and the view is cleared, so the entry never refers to
    // the caller's text.
    entries_.push_back({shortcut, std::string(shortcut.purpose), std::move(handler), {}});
    entries_.back().shortcut.purpose = {};
    // The listener is set up only once, and its callbacks hold `this`.
    if (!listening_) {
        listening_ = true;
        portal_.listen({
            .on_presence = [this](bool present) { on_presence(present); },
            .on_activated = [this](const std::string& session, const std::string& id) { on_key(session, id, true); },
            .on_deactivated = [this](const std::string& session, const std::string& id) { on_key(session, id, false); },
        });
    } else if (present_) {
        // The portal is already present, so the whole list, including the new entry, is bound
        // again.
        bind_all();
    }
    return success();
}

void PortalGlobalShortcuts::on_presence(bool present) {
    // A repeated report is ignored, except the very first one. That first report is handled even
    // when it says absent, so "unavailable" still gets announced.
    if (present == present_ && state_ != State::unknown) return;
    present_ = present;
    ++attempt_;
    // Clearing the session makes bind_all create a new one for this presence.
    session_.clear();
    // A key held while the portal went away is let go of.
    for (Entry& entry : entries_)
        if (entry.keys.key_up()) entry.handler(ShortcutState::released);
    if (!present) return change_state(State::unavailable);
    bind_all();
}

void PortalGlobalShortcuts::bind_all() {
    change_state(State::binding);
    // Each bind takes its own attempt number, and its reply is used only while no newer presence
    // change or bind has started.
    const uint64_t attempt = ++attempt_;
    auto bind = [this, attempt](const std::string& session) {
        session_ = session;
        std::vector<PortalShortcut> shortcuts;
        for (const Entry& entry : entries_)
            shortcuts.push_back({shortcut_text(entry.shortcut), entry.purpose, portal_trigger(entry.shortcut)});
        portal_.bind(session, shortcuts, [this, attempt](Result<PortalBindReply> reply) {
            if (attempt == attempt_) on_bound(reply);
        });
    };
    // A live session, such as one left by an earlier bind when another shortcut is registered
    // later, is reused instead of creating a new one.
    if (!session_.empty()) return bind(session_);
    portal_.create_session([this, attempt, bind](Result<std::string> session) {
        if (attempt != attempt_) return;
        if (!session) return change_state(State::failed, session.error().message);
        bind(*session);
    });
}

void PortalGlobalShortcuts::on_bound(const Result<PortalBindReply>& reply) {
    if (!reply) return change_state(State::failed, reply.error().message);
    if (reply->response == kCancelledByTheUser) return change_state(State::refused);
    if (reply->response != 0) return change_state(State::failed, "the desktop portal ended the request");
    std::string triggers;
    for (const Entry& entry : entries_) {
        // Entries are matched by id, which is their shortcut text. If any entry is missing, the
        // whole set is reported as refused.
        auto bound = std::find_if(reply->bound.begin(), reply->bound.end(),
                                  [&](const PortalBinding& b) { return b.id == shortcut_text(entry.shortcut); });
        // The user may accept the request but leave a shortcut out.
        if (bound == reply->bound.end()) return change_state(State::refused);
        if (!bound->trigger_description.empty()) triggers += (triggers.empty() ? "" : ", ") + bound->trigger_description;
    }
    change_state(State::bound, triggers);
}

void PortalGlobalShortcuts::on_key(const std::string& session, const std::string& id, bool down) {
    // Key reports are ignored unless the state is bound, and reports from any other session are
    // dropped.
    if (state_ != State::bound || session != session_) return;
    for (Entry& entry : entries_) {
        if (shortcut_text(entry.shortcut) != id) continue;
        auto change = down ? entry.keys.key_down() : entry.keys.key_up();
        if (change) entry.handler(*change);
    }
}

std::string PortalGlobalShortcuts::names() const {
    std::string text;
    for (const Entry& entry : entries_) text += (text.empty() ? "" : ", ") + shortcut_text(entry.shortcut);
    return text;
}

void PortalGlobalShortcuts::change_state(State state, const std::string& detail) {
    // A state is announced only when it changes, except bound, which is announced after every
    // successful bind, such as a rebind that adds a shortcut.
    if (state == state_ && state != State::bound) return;
    state_ = state;
    const std::string shortcut = "the shortcut " + names();
    const std::string fallback = "; the tray's show/hide still works";
    switch (state) {
    case State::unknown:
    case State::binding:
        return;
    case State::unavailable:
        return say_(shortcut + " is unavailable on this desktop" + fallback);
    case State::bound:
        return say_(shortcut + " is bound through the desktop portal" + (detail.empty() ? "" : " (" + detail + ")"));
    case State::refused:
        return say_(shortcut + " was refused on this desktop" + fallback);
    case State::failed:
        return say_(shortcut + " could not be bound through the desktop portal: " + detail + fallback);
    }
}

} // namespace plumwick
