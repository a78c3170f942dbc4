#pragma once

#include "core/result.hpp"
#include "fullscreen/fullscreen_watch.hpp"
#include "fullscreen/window_system.hpp"

#include <functional>
#include <memory>

typedef struct xcb_connection_t xcb_connection_t;

namespace plumwick::linux_shell {

// The desktop's windows read over an X connection of its own, and the
// full-screen watch driven by that connection's events alone: the root's
// `_NET_ACTIVE_WINDOW`, the watched window's state, geometry, unmapping and
// destruction, and the pet window's and the root's geometry. Nothing polls:
// without window changes the process is not woken. Runs on the main loop.
class X11FullscreenSource final : public WindowSystem {
public:
    struct Config {
        // The pet's X window, once realised.
        std::function<std::optional<uint32_t>()> pet_window;
        std::function<void(bool covered)> on_change;
    };

    static Result<std::unique_ptr<X11FullscreenSource>> start(Config config);
    ~X11FullscreenSource() override;
    X11FullscreenSource(const X11FullscreenSource&) = delete;
    X11FullscreenSource& operator=(const X11FullscreenSource&) = delete;

    bool names_active_window() override;
    std::optional<WindowId> active_window() override;
    WindowRole role(WindowId window) override;
    std::optional<WindowFacts> facts(WindowId window) override;
    std::vector<DesktopRect> monitors() override;
    std::optional<DesktopRect> pet_frame() override;
    void watch(std::optional<WindowId> window) override;

    // How often X events woke the watch since it started.
    unsigned long wakeups() const { return wakeups_; }

private:
    struct Atoms;
    X11FullscreenSource(xcb_connection_t* connection, Config config);
    void on_readable();
    void follow_pet_window();
    std::optional<DesktopRect> frame_of(WindowId window);

    xcb_connection_t* connection_;
    Config config_;
    uint32_t root_;
    std::unique_ptr<Atoms> atoms_;
    std::optional<WindowId> watched_;
    std::optional<WindowId> pet_;
    unsigned fd_source_ = 0;
    unsigned long monitors_signal_ = 0;
    unsigned long wakeups_ = 0;
    std::unique_ptr<FullscreenWatch> watch_;
};

} // namespace plumwick::linux_shell
