#include "platform/windows/main_thread.hpp"
#include "platform/windows/monitors_win32.hpp"
#include "platform/windows/pet_window_win32.hpp"

#include "message_loop.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace plumwick;
using namespace plumwick::windows_shell;

namespace {

// adopt_main_thread runs once per suite, before any window exists; each test gets a fresh
// PetWindow whose closed callback sets the flag.
class PetWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() { adopt_main_thread(); }
    void SetUp() override {
        auto created = PetWindow::create({.resized = nullptr, .closed = [this] { closed = true; }});
        ASSERT_TRUE(created) << created.error().message;
        window = std::move(created).value();
    }
    LONG_PTR extended_style() const { return GetWindowLongPtrW(window->handle(), GWL_EXSTYLE); }

    std::unique_ptr<PetWindow> window;
    bool closed = false;
};

} // namespace

TEST_F(PetWindowTest, IsATopmostToolPopupFromCreation) {
    HWND handle = window->handle();
    EXPECT_EQ(GetWindowLongPtrW(handle, GWL_STYLE) & WS_POPUP, WS_POPUP);
    EXPECT_EQ(GetWindowLongPtrW(handle, GWL_STYLE) & WS_CAPTION, 0);
    LONG_PTR style = extended_style();
    EXPECT_TRUE(style & WS_EX_TOPMOST);
    EXPECT_TRUE(style & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(style & WS_EX_APPWINDOW);
    EXPECT_FALSE(style & WS_EX_LAYERED);
    EXPECT_TRUE(window->is_visible().value_or(false));
    EXPECT_EQ(window->label(), "main");
}

// Each check waits while pumping messages, because the style change is allowed to land through the
// window's message queue.
TEST_F(PetWindowTest, ClickThroughSetsAndClearsLayeredAndTransparentTogether) {
    ASSERT_TRUE(window->set_ignore_cursor_events(true));
    ASSERT_TRUE(pump_messages_until([&] { return (extended_style() & WS_EX_TRANSPARENT) != 0; }));
    EXPECT_TRUE(extended_style() & WS_EX_LAYERED);
    EXPECT_TRUE(extended_style() & WS_EX_TOOLWINDOW);

    ASSERT_TRUE(window->set_ignore_cursor_events(false));
    ASSERT_TRUE(pump_messages_until([&] { return (extended_style() & WS_EX_TRANSPARENT) == 0; }));
    EXPECT_FALSE(extended_style() & WS_EX_LAYERED);
    EXPECT_TRUE(extended_style() & WS_EX_TOPMOST);
}

// click_through_style is a pure function of the old style. Ignoring sets both LAYERED and
// TRANSPARENT, even if only one was set; not ignoring clears both; TOPMOST, TOOLWINDOW and
// NOREDIRECTIONBITMAP pass through unchanged.
TEST(ClickThroughStyle, TouchesOnlyItsTwoBits) {
    constexpr LONG_PTR others = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOREDIRECTIONBITMAP;
    constexpr LONG_PTR both = WS_EX_LAYERED | WS_EX_TRANSPARENT;
    struct Case {
        LONG_PTR before;
        bool ignore;
        LONG_PTR after;
    };
    for (auto [before, ignore, after] : std::vector<Case>{
             {others, true, others | both},
             {others | WS_EX_TRANSPARENT, true, others | both},
             {others | both, false, others},
             {others | WS_EX_LAYERED, false, others},
             {others, false, others},
         })
        EXPECT_EQ(PetWindow::click_through_style(before, ignore), after) << std::hex << before << " " << ignore;
}

// Position and size are applied in the monitor's physical pixels, and GetWindowRect must match
// them exactly; value_or({-1, -1}) makes an error fail the last check.
TEST_F(PetWindowTest, CoversAMonitorExactlyInPhysicalPixels) {
    auto monitors = window->monitors();
    ASSERT_TRUE(monitors);
    ASSERT_FALSE(monitors->empty());
    const MonitorDescription& first = monitors->front();
    ASSERT_TRUE(window->set_position(first.position));
    ASSERT_TRUE(window->set_size(first.size));
    RECT r{};
    GetWindowRect(window->handle(), &r);
    EXPECT_EQ(r.left, first.position.x);
    EXPECT_EQ(r.top, first.position.y);
    EXPECT_EQ(uint32_t(r.right - r.left), first.size.width);
    EXPECT_EQ(uint32_t(r.bottom - r.top), first.size.height);
    EXPECT_EQ(window->outer_position().value_or({-1, -1}), first.position);
}

// The main thread pumps messages while the other thread calls hide and is_visible, so any call
// that hands work to the window's thread can complete; join comes only after that.
TEST_F(PetWindowTest, ShowHideAndVisibilityFromAnotherThread) {
    std::atomic<bool> finished = false;
    Result<bool> visible = Error{};
    std::thread other([&] {
        (void)window->hide();
        visible = window->is_visible();
        finished = true;
    });
    ASSERT_TRUE(pump_messages_until([&] { return finished.load(); }));
    other.join();
    EXPECT_FALSE(visible.value_or(true));
    ASSERT_TRUE(window->show());
    EXPECT_TRUE(window->is_visible().value_or(false));
}

// SendMessageW delivers WM_CLOSE before it returns, so closed is already set; after that
// is_visible no longer succeeds.
TEST_F(PetWindowTest, ClosingReportsIt) {
    SendMessageW(window->handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(window->is_visible());
}
