#pragma once

#include "fullscreen/window_system.hpp"

#include <map>

namespace plumwick::testing {

// A desktop of windows the test arranges by hand; counts every read of a
// window's facts, and which window the watcher listens to.
class FakeWindowSystem final : public WindowSystem {
public:
    bool supports_active = true;
    std::optional<WindowId> active;
    std::map<WindowId, WindowFacts> windows;
    std::map<WindowId, WindowRole> roles;
    std::vector<DesktopRect> monitor_list;
    std::optional<DesktopRect> pet;
    std::optional<WindowId> watched;

    bool names_active_window() override { return supports_active; }
    std::optional<WindowId> active_window() override { return active; }
    WindowRole role(WindowId window) override {
        auto found = roles.find(window);
        return found == roles.end() ? WindowRole::application : found->second;
    }
    std::optional<WindowFacts> facts(WindowId window) override {
        auto found = windows.find(window);
        if (found == windows.end()) return std::nullopt;
        return found->second;
    }
    std::vector<DesktopRect> monitors() override { return monitor_list; }
    std::optional<DesktopRect> pet_frame() override { return pet; }
    void watch(std::optional<WindowId> window) override { watched = window; }
};

} // namespace plumwick::testing
