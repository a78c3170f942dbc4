#pragma once

#include "core/result.hpp"

#include <cstdint>
#include <filesystem>
#include <span>

namespace plumwick::linux_shell {

// Unpacks a gzip-compressed tar archive into the empty folder `into`. Every
// entry must stay inside the folder: absolute paths, `..`, links that lead
// out (also through other links), writing through a link and entries other
// than files, folders and links are refused. Permission bits are kept
// without set-user and set-group bits; owners are not. On failure the
// folder may hold part of the archive.
Status unpack_tarball(std::span<const uint8_t> archive, const std::filesystem::path& into);
// The same for the archive in a file, read in pieces.
Status unpack_tarball_file(const std::filesystem::path& archive, const std::filesystem::path& into);

} // namespace plumwick::linux_shell
