/*
 * Holds the desktop's windows in a map keyed by id, so `list` returns ids in ascending order. The
 * queries and `set_hints` look an id up with `at`, so an unknown id throws std::out_of_range.
 * Every `set_hints` call is appended to `changed`, repeats included.
 */
#pragma once

#include "window/taskbar_hiding.hpp"

#include <map>
#include <vector>

namespace plumwick::testing {

// The desktop's windows as a table; records which windows got new hints.
class FakeTopLevelWindows final : public TopLevelWindows {
public:
    struct Entry {
        bool ours;
        bool visible;
        Hints hints;
    };
    std::map<Id, Entry> windows;
    std::vector<Id> changed;

    std::vector<Id> list() override {
        std::vector<Id> ids;
        for (auto& [id, entry] : windows) ids.push_back(id);
        return ids;
    }
    bool belongs_to_this_process(Id id) override { return windows.at(id).ours; }
    bool is_visible(Id id) override { return windows.at(id).visible; }
    Hints hints(Id id) override { return windows.at(id).hints; }
    void set_hints(Id id, Hints hints) override {
        windows.at(id).hints = hints;
        changed.push_back(id);
    }
};

} // namespace plumwick::testing
