#pragma once

#include "core/window.hpp"

#include <windows.h>

#include <functional>
#include <memory>

namespace plumwick::windows_shell {

// The pet window: a borderless, topmost pop-up without a taskbar button
// that the page engine draws into. Operations may come from any thread;
// they run on the message loop.
class PetWindow final : public Window {
public:
    struct Callbacks {
        std::function<void(RECT client)> resized;
        std::function<void()> closed;
    };

    static Result<std::unique_ptr<PetWindow>> create(Callbacks callbacks);
    ~PetWindow() override;
    PetWindow(const PetWindow&) = delete;
    PetWindow& operator=(const PetWindow&) = delete;

    HWND handle() const { return window_; }

    std::string_view label() const override;
    Status show() override;
    Status hide() override;
    Status set_focus() override;
    Result<bool> is_visible() override;
    Result<Position> outer_position() override;
    Result<Size> inner_size() override;
    Result<double> scale_factor() override;
    Status set_position(Position position) override;
    Status set_size(Size size) override;
    Result<std::vector<MonitorDescription>> monitors() override;
    Status set_ignore_cursor_events(bool ignore) override;
    // WebView2 composes transparent areas correctly: nothing to repaint.
    Status repaint() override { return success(); }
    // The window's style alone lets clicks through, switched by the pointer poll.
    void click_through_changed() override {}

    // The extended style with the click-through bits for `ignore`: layered
    // and transparent are set and cleared together, because a transparent
    // window that is not layered still takes the clicks.
    static LONG_PTR click_through_style(LONG_PTR style, bool ignore);

    // The pet window's extended style from its creation on: topmost, a tool
    // window (no taskbar button, not in Alt+Tab, so the taskbar-hiding passes
    // never rewrite it) and no redirection bitmap, so that the engine's
    // composition keeps its transparency when the window becomes layered.
    static constexpr DWORD kExtendedStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOREDIRECTIONBITMAP;

private:
    explicit PetWindow(Callbacks callbacks) : callbacks_(std::move(callbacks)) {}
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM, LPARAM);
    LRESULT handle_message(UINT message, WPARAM, LPARAM);

    Callbacks callbacks_;
    HWND window_ = nullptr;
};

} // namespace plumwick::windows_shell
