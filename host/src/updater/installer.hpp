#pragma once

#include "core/result.hpp"

#include <cstdint>
#include <span>

namespace plumwick::updater {

// Puts a verified update package in place of the running installation and
// arranges for the new version to start once this program has ended. On
// failure the installation is left as it was.
class Installer {
public:
    virtual ~Installer() = default;
    virtual Status install(std::span<const uint8_t> package) = 0;
};

} // namespace plumwick::updater
