/*
 * Builds gzip-compressed pax tar archives in memory from a list of members, for tests. Each member
 * becomes an entry of its own kind, and only regular files get data written after their header.
 * The output buffer is fixed at 1 MiB, so an archive must fit within it.
 */
#pragma once

// Gzip-compressed tar archives made in memory, for tests.

#include <archive.h>
#include <archive_entry.h>

#include <cstdint>
#include <string>
#include <vector>

namespace plumwick::testing {

struct TarMember {
    // Kind chooses the entry type. For symlinks and hard links, content holds the link target
    // instead of bytes.
    enum Kind { file, directory, symlink, hardlink, fifo } kind = file;
    std::string path;
    std::string content; // files: the bytes; links: the target
    unsigned mode = 0644;
};

inline std::vector<uint8_t> tarball(const std::vector<TarMember>& members) {
    // Capacity is 1 << 20 = 1048576 bytes of compressed output.
    std::vector<uint8_t> out(1 << 20);
    size_t used = 0;
    archive* writer = archive_write_new();
    archive_write_set_format_pax_restricted(writer);
    archive_write_add_filter_gzip(writer);
    // libarchive updates `used` with the number of bytes written into `out`.
    archive_write_open_memory(writer, out.data(), out.size(), &used);
    for (const TarMember& member : members) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, member.path.c_str());
        archive_entry_set_perm(entry, member.mode);
        switch (member.kind) {
        case TarMember::file:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, static_cast<la_int64_t>(member.content.size()));
            break;
        case TarMember::directory: archive_entry_set_filetype(entry, AE_IFDIR); break;
        case TarMember::symlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, member.content.c_str());
            break;
        case TarMember::hardlink:
            // A hard link is typed as a regular file that names its target, and no data follows
            // it.
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink(entry, member.content.c_str());
            break;
        case TarMember::fifo: archive_entry_set_filetype(entry, AE_IFIFO); break;
        }
        // The header must come before the data, and its declared size must match the bytes written
        // after it.
        archive_write_header(writer, entry);
        if (member.kind == TarMember::file) archive_write_data(writer, member.content.data(), member.content.size());
        archive_entry_free(entry);
    }
    // Closing flushes the gzip trailer, so `used` is final only after this call.
    archive_write_close(writer);
    archive_write_free(writer);
    // Trims the buffer to the bytes actually written.
    out.resize(used);
    return out;
}

} // namespace plumwick::testing
