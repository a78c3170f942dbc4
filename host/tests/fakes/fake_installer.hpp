#pragma once

#include "updater/installer.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace plumwick::testing {

// Keeps every package it is given and answers `outcome`.
class FakeInstaller final : public updater::Installer {
public:
    std::vector<std::vector<uint8_t>> installed;
    Status outcome = success();

    Status install(std::span<const uint8_t> package) override {
        installed.emplace_back(package.begin(), package.end());
        return outcome;
    }
};

} // namespace plumwick::testing
