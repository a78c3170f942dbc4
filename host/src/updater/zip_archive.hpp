#pragma once

#include "core/result.hpp"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace plumwick::updater {

// One member of a zip archive held in memory, as its central directory lists it.
struct ZipMember {
    std::string name; // as stored, folders included
    bool is_folder = false;
    // Reads and inflates the member's bytes; fails on a damaged member.
    std::function<Result<std::vector<uint8_t>>()> read;
};

// The members of a zip archive in directory order, or an error when the
// archive's directory cannot be read. Zip64 archives are refused: an update
// installer is far below their 4 GiB threshold.
Result<std::vector<ZipMember>> list_zip_members(std::span<const uint8_t> archive);

} // namespace plumwick::updater
