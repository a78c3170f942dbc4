#pragma once

#include "core/result.hpp"

#include <string>
#include <string_view>

namespace plumwick::updater {

enum class EntryKind { file, directory, symlink, hardlink, other };

// One member of an update archive as the archive names it.
struct ArchiveEntry {
    std::string path;
    EntryKind kind = EntryKind::file;
    std::string link_target; // symlinks: as stored; hard links: another member's path
};

// The entry's path relative to the folder it is unpacked into, with `.`
// components and repeated slashes removed; empty for the folder itself.
// Refuses anything that would land outside the folder: absolute paths, `..`
// components, symbolic links whose target leads out of it, hard links to
// such paths, and entries that are neither files, folders nor links.
Result<std::string> contained_entry_path(const ArchiveEntry& entry);

} // namespace plumwick::updater
