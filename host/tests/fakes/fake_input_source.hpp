#pragma once

#include "input/input_source.hpp"

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace plumwick::testing {

// Keys and buttons held by the test; records every question.
class FakeInputSource final : public InputSource {
public:
    std::set<uint8_t> held;
    // nullopt makes the pointer unreadable.
    std::optional<Position> pointer_at = Position{0, 0};
    bool lost = false;
    // When set, answers (or throws) in place of `lost`: a script for a
    // source that runs on the monitor's own thread.
    std::function<Snapshot()> snapshot_script;
    std::vector<uint8_t> asked;
    int pointer_reads = 0;

    Snapshot snapshot() override {
        if (snapshot_script) return snapshot_script();
        return lost ? Snapshot::lost : Snapshot::taken;
    }
    bool is_down(uint8_t key) override {
        asked.push_back(key);
        return held.contains(key);
    }
    std::optional<Position> pointer() override {
        ++pointer_reads;
        return pointer_at;
    }
};

} // namespace plumwick::testing
