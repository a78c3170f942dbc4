#pragma once

#include "core/result.hpp"

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plumwick::updater {

// A semantic version (major.minor.patch, optional pre-release and build
// metadata). Ordered by precedence: build metadata does not take part, and a
// pre-release ranks below its release.
struct SemVer {
    uint64_t major = 0;
    uint64_t minor = 0;
    uint64_t patch = 0;
    std::vector<std::string> pre_release;
    std::vector<std::string> build;

    std::strong_ordering operator<=>(const SemVer& other) const;
    bool operator==(const SemVer& other) const { return (*this <=> other) == 0; }

    // Strict syntax: no leading `v`, no leading zeros in numbers, no empty identifiers.
    static Result<SemVer> parse(std::string_view text);
};

} // namespace plumwick::updater
