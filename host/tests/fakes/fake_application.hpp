#pragma once

// In-memory stand-ins for the window shell, for unit tests.

#include "core/application.hpp"
#include "core/window.hpp"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace plumwick::testing {

// A window that records every operation in `calls` and keeps its state.
class FakeWindow final : public Window {
public:
    std::string name = "main";
    bool visible = true;
    bool ignores_cursor = false;
    Position position{0, 0};
    Size size{1920, 1080};
    double scale = 1.0;
    // nullopt makes the monitor query fail.
    std::optional<std::vector<MonitorDescription>> monitor_list = std::vector<MonitorDescription>{};
    bool fail_visibility_query = false;
    bool fail_position_query = false;
    std::vector<std::string> calls;

    std::string_view label() const override { return name; }
    Status show() override { return record("show", visible = true); }
    Status hide() override { return record("hide", !(visible = false)); }
    Status set_focus() override { return record("set_focus", true); }
    Result<bool> is_visible() override {
        calls.push_back("is_visible");
        if (fail_visibility_query) return Error{"visibility unknown"};
        return visible;
    }
    Result<Position> outer_position() override {
        if (fail_position_query) return Error{"position unknown"};
        return position;
    }
    Result<Size> inner_size() override { return size; }
    Result<double> scale_factor() override { return scale; }
    Status set_position(Position p) override {
        position = p;
        return record("set_position " + std::to_string(p.x) + "," + std::to_string(p.y), true);
    }
    Status set_size(Size s) override {
        size = s;
        return record("set_size " + std::to_string(s.width) + "x" + std::to_string(s.height), true);
    }
    Result<std::vector<MonitorDescription>> monitors() override {
        if (!monitor_list) return Error{"no monitors"};
        return *monitor_list;
    }
    Status set_ignore_cursor_events(bool ignore) override {
        ignores_cursor = ignore;
        return record(ignore ? "ignore_cursor" : "take_cursor", true);
    }

private:
    Status record(std::string call, bool) {
        calls.push_back(std::move(call));
        return success();
    }
};

// An application with at most one window; records emitted events and exits.
class FakeApplication final : public Application {
public:
    struct Emitted {
        std::string event;
        Json payload;
    };

    FakeWindow pet;
    bool has_window = true;
    bool exit_deliverable = true;
    std::vector<Emitted> emitted;
    std::optional<int> requested_exit;

    Window* window(std::string_view label) override {
        return has_window && label == pet.label() ? &pet : nullptr;
    }
    void emit(std::string_view event, Json payload) override {
        emitted.push_back({std::string(event), std::move(payload)});
    }
    bool request_exit(int code) override {
        if (!exit_deliverable) return false;
        requested_exit = code;
        return true;
    }
    [[noreturn]] void exit_now(int code) override { throw ExitNow{code}; }

    // Thrown by exit_now so a test can see the process would have ended.
    struct ExitNow {
        int code;
    };
};

} // namespace plumwick::testing
