/*
 * Stands in for Autostart: each operation appends its name to calls and returns the matching
 * preset field, so a test can check the order of operations. Because enabled is a Result, a test
 * can make the query fail as well as answer true or false.
 */
#pragma once

#include "autostart/autostart.hpp"

#include <string>
#include <vector>

namespace plumwick::testing {

// Answers from fixed results; records which operations ran.
class FakeAutostart final : public Autostart {
public:
    Result<bool> enabled = false;
    Status enable_result = success();
    Status disable_result = success();
    std::vector<std::string> calls;

    Result<bool> is_enabled() override {
        calls.push_back("is_enabled");
        return enabled;
    }
    Status enable() override {
        calls.push_back("enable");
        return enable_result;
    }
    Status disable() override {
        calls.push_back("disable");
        return disable_result;
    }
};

} // namespace plumwick::testing
