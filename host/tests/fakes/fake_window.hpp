/*
 * Plays the pet's window for tests. Each operation updates a public field and appends a text line
 * to `calls`, so tests can check both the resulting state and the exact order of calls. Queries
 * read the fields back, and the `fail_*` flags or a nullopt `monitor_list` make the matching query
 * return an error. Only show, hide, set_focus, is_visible, set_position, set_size, the cursor
 * switch, repaint and click_through_changed are logged; position, size, scale and monitor reads
 * leave `calls` untouched.
 */
#pragma once

#include "core/window.hpp"

#include <optional>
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
        // Logged as text so tests compare plain strings; for example, Position{-5, 20} becomes
        // "set_position -5,20".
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
        // The cursor switch logs `ignore_cursor` or `take_cursor`, the names the click-through
        // tests match against.
        return record(ignore ? "ignore_cursor" : "take_cursor", true);
    }
    Status repaint() override { return record("repaint", true); }
    void click_through_changed() override { calls.push_back("click_through_changed"); }

private:
    Status record(std::string call, bool) {
        calls.push_back(std::move(call));
        return success();
    }
};

} // namespace plumwick::testing
