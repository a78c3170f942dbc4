/*
 * Checks that an update archive entry, and any link target it has, stays inside the installation
 * folder. It returns the entry's normalised path or an error that names the entry.
 */
#include "updater/archive_entry.hpp"

#include <vector>

namespace plumwick::updater {

namespace {

// Splits on '/' only, dropping empty and "." parts but keeping "..". For example, "a//./b/../c"
// gives a, b, .., c.
std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        size_t end = path.find('/');
        std::string_view part = path.substr(0, end);
        if (!part.empty() && part != ".") parts.push_back(part);
        if (end == std::string_view::npos) break;
        path.remove_prefix(end + 1);
    }
    return parts;
}

Error refused(const ArchiveEntry& entry, std::string_view why) {
    return Error{"the update archive entry `" + entry.path + "` " + std::string(why)};
}

// A relative path without `..` whose components are joined by single slashes.
Result<std::string> plain_relative(const ArchiveEntry& entry, std::string_view path, std::string_view what) {
    // A leading '/' is refused before splitting, because components would drop it.
    if (path.starts_with('/')) return refused(entry, std::string(what) + " is an absolute path");
    std::string joined;
    for (std::string_view part : components(path)) {
        if (part == "..") return refused(entry, std::string(what) + " leads out of the installation folder");
        if (!joined.empty()) joined += '/';
        joined += part;
    }
    return joined;
}

} // namespace

Result<std::string> contained_entry_path(const ArchiveEntry& entry) {
    auto path = plain_relative(entry, entry.path, "path");
    if (!path) return path;
    switch (entry.kind) {
    case EntryKind::file:
    case EntryKind::directory:
        break;
    case EntryKind::hardlink:
        // A hard link's target is checked from the archive root, and no `..` is allowed in it at
        // all.
        if (auto target = plain_relative(entry, entry.link_target, "link target"); !target) return target.error();
        break;
    case EntryKind::symlink: {
        if (entry.link_target.empty()) return refused(entry, "is a link without a target");
        if (entry.link_target.starts_with('/')) return refused(entry, "is a link to an absolute path");
        // Resolve the target from the link's own folder, without leaving the
        // installation folder at any step.
        auto depth = static_cast<long>(components(*path).size()) - 1;
        // depth counts folders below the installation root. For link "a/b/l" it starts at 2;
        // target "../../x" goes 1, 0, 1 and passes, while "../../../x" reaches -1 and is refused.
        for (std::string_view part : components(entry.link_target)) {
            depth += part == ".." ? -1 : 1;
            if (depth < 0) return refused(entry, "is a link that leads out of the installation folder");
        }
        break;
    }
    case EntryKind::other:
        return refused(entry, "is neither a file, a folder nor a link");
    }
    // A path that normalises to nothing, such as "./", is accepted only for a folder.
    if (path->empty() && entry.kind != EntryKind::directory) return refused(entry, "has no name");
    return path;
}

} // namespace plumwick::updater
