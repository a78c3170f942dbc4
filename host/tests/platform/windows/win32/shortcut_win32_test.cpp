/*
 * Covers three parts of global shortcuts. HeldKeyFilter lets one report through and then holds
 * back further ones until a key release is seen. A second registration of the same shortcut is
 * refused with a message naming it. A live Win32GlobalShortcuts fires only on the exact
 * Ctrl+Shift+P chord, using keys injected with SendInput and delivered by pumping messages.
 */
#include "platform/windows/shortcut_win32.hpp"

#include "message_loop.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace plumwick;
using namespace plumwick::windows_shell;

TEST(HeldKeyFilter, LetsOnePressThroughUntilTheKeyIsReleased) {
    HeldKeyFilter filter;
    struct Step {
        enum { report, key_up, key_down } what;
        bool accepted; // for reports
    };
    // Traced: the first report passes and the second is held back; a key down changes nothing;
    // after a key up, the next report passes again.
    std::vector<Step> steps{
        {Step::report, true},  {Step::report, false}, {Step::key_down, false}, {Step::report, false},
        {Step::key_up, false}, {Step::report, true},   {Step::key_up, false},  {Step::report, true},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        switch (steps[i].what) {
        case Step::report: EXPECT_EQ(filter.accept(), steps[i].accepted) << "step " << i; break;
        case Step::key_up: filter.key_state(false); break;
        case Step::key_down: filter.key_state(true); break;
        }
    }
}

TEST(Win32GlobalShortcuts, ASecondRegistrationIsRefusedNamingTheShortcut) {
    Win32GlobalShortcuts first, second;
    // The two registrations use separate objects, so the refusal comes from the shortcut already
    // being taken, not from one object's own records.
    ASSERT_TRUE(first.register_shortcut(kToggleShortcut, [](ShortcutState) {}));
    Status again = second.register_shortcut(kToggleShortcut, [](ShortcutState) {});
    ASSERT_FALSE(again);
    EXPECT_NE(again.error().message.find("Ctrl+Shift+P"), std::string::npos) << again.error().message;
}

namespace {

// Presses the keys in the order given and releases them in reverse, all in one SendInput batch.
void send_keys(std::initializer_list<WORD> down) {
    std::vector<INPUT> inputs;
    for (WORD key : down) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto it = down.end(); it != down.begin();) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *--it;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

} // namespace

TEST(Win32GlobalShortcuts, OnlyCtrlShiftPPresses) {
    int presses = 0;
    Win32GlobalShortcuts shortcuts;
    ASSERT_TRUE(shortcuts.register_shortcut(kToggleShortcut, [&](ShortcutState state) {
        if (state == ShortcutState::pressed) ++presses;
    }));
    // Ctrl+P lacks Shift and Ctrl+Shift+Alt+P has an extra modifier, so neither may count.
    send_keys({VK_CONTROL, 'P'});
    send_keys({VK_CONTROL, VK_SHIFT, VK_MENU, 'P'});
    pump_messages_until([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(presses, 0);
    send_keys({VK_CONTROL, VK_SHIFT, 'P'});
    EXPECT_TRUE(pump_messages_until([&] { return presses == 1; }));
    // The extra wait checks that one chord produces exactly one press.
    pump_messages_until([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(presses, 1);
}
