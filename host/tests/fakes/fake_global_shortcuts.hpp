#pragma once

#include "shortcut/global_shortcut.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace plumwick::testing {

// Keeps the last handler so the test can press the shortcut; can refuse.
class FakeGlobalShortcuts final : public GlobalShortcuts {
public:
    std::vector<std::string> registered;
    std::function<void(ShortcutState)> handler;
    bool refuse = false;

    Status register_shortcut(const Shortcut& shortcut, std::function<void(ShortcutState)> h) override {
        if (refuse) return Error{shortcut_text(shortcut) + " is held by another program"};
        registered.push_back(shortcut_text(shortcut));
        handler = std::move(h);
        return success();
    }
};

} // namespace plumwick::testing
