#include "platform/linux/updater_unpack_linux.hpp"

#include "updater/archive_entry.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace plumwick::linux_shell {

namespace {

using updater::ArchiveEntry;
using updater::EntryKind;

// Closes a file descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Fd() {
        if (fd_ >= 0) close(fd_);
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

Error system_error(const std::string& what) { return Error{what + ": " + std::strerror(errno)}; }

EntryKind kind_of(archive_entry* entry) {
    if (archive_entry_hardlink(entry)) return EntryKind::hardlink;
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG: return EntryKind::file;
    case AE_IFDIR: return EntryKind::directory;
    case AE_IFLNK: return EntryKind::symlink;
    default: return EntryKind::other;
    }
}

std::string text_or_empty(const char* text) { return text ? text : ""; }

std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1)
        parts.push_back(path.substr(start, slash - start));
    parts.push_back(path.substr(start));
    return parts;
}

// Writes entries below one folder, never following a link on the way.
class Unpacker {
public:
    Unpacker(archive* reader, const std::filesystem::path& into) : reader_(reader), into_(into) {}

    Status open_root() {
        root_ = Fd(open(into_.c_str(), O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!root_) return system_error("cannot open " + into_.string());
        return success();
    }

    Status write(archive_entry* entry) {
        ArchiveEntry described{text_or_empty(archive_entry_pathname(entry)), kind_of(entry), {}};
        if (described.kind == EntryKind::symlink) described.link_target = text_or_empty(archive_entry_symlink(entry));
        if (described.kind == EntryKind::hardlink) described.link_target = text_or_empty(archive_entry_hardlink(entry));
        auto path = updater::contained_entry_path(described);
        if (!path) return path.error();
        if (path->empty()) return success(); // the folder itself
        const auto mode = static_cast<mode_t>(archive_entry_perm(entry) & 0777);

        auto parts = split(*path);
        auto parent = folder(parts, parts.size() - 1, /*create=*/true, described.path);
        if (!parent) return parent.error();
        const char* name = parts.back().c_str();
        const int dir = parent->get();
        switch (described.kind) {
        case EntryKind::directory:
            if (mkdirat(dir, name, 0700) != 0 && errno != EEXIST) return system_error("cannot create " + *path);
            if (Fd made(openat(dir, name, O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)); !made || fchmod(made.get(), mode) != 0)
                return refused(described, "cannot be made a folder");
            return success();
        case EntryKind::file:
            return write_file(dir, name, mode, *path, archive_entry_size(entry));
        case EntryKind::symlink:
            if (symlinkat(described.link_target.c_str(), dir, name) != 0) return system_error("cannot create " + *path);
            links_.push_back(*path);
            return success();
        case EntryKind::hardlink: {
            auto target = updater::contained_entry_path({described.link_target, EntryKind::file, {}});
            if (!target || target->empty()) return refused(described, "links to nothing in the archive");
            auto target_parts = split(*target);
            auto target_dir = folder(target_parts, target_parts.size() - 1, /*create=*/false, described.path);
            if (!target_dir) return target_dir.error();
            if (linkat(target_dir->get(), target_parts.back().c_str(), dir, name, 0) != 0)
                return system_error("cannot link " + *path);
            // A second name for a symbolic link resolves from its own folder.
            struct stat made{};
            if (fstatat(dir, name, &made, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(made.st_mode)) links_.push_back(*path);
            return success();
        }
        case EntryKind::other:
            break;
        }
        return refused(described, "is neither a file, a folder nor a link");
    }

    // Links may be harmless one by one and still lead out together
    // (`a -> .`, `b -> a/../x`): resolve each on disk.
    Status check_links() const {
        std::error_code error;
        const auto root = std::filesystem::canonical(into_, error);
        if (error) return Error{"cannot resolve " + into_.string()};
        for (const std::string& link : links_) {
            // From the link's real folder, so that a link whose target does
            // not exist (which weakly_canonical leaves unresolved) is judged too.
            const auto parent = std::filesystem::canonical((into_ / link).parent_path(), error);
            const auto target = error ? std::filesystem::path() : std::filesystem::read_symlink(into_ / link, error);
            const auto resolved = error ? std::filesystem::path() : std::filesystem::weakly_canonical(parent / target, error);
            auto relative = resolved.lexically_relative(root);
            if (error || relative.empty() || *relative.begin() == "..")
                return Error{"the update archive entry `" + link + "` is a link that leads out of the installation folder"};
        }
        return success();
    }

private:
    static Error refused(const ArchiveEntry& entry, const std::string& why) {
        return Error{"the update archive entry `" + entry.path + "` " + why};
    }

    // The folder made of the first `count` parts, opened without following links.
    Result<Fd> folder(const std::vector<std::string>& parts, size_t count, bool create, const std::string& entry) {
        Fd current(fcntl(root_.get(), F_DUPFD_CLOEXEC, 0));
        for (size_t i = 0; i < count; ++i) {
            if (create && mkdirat(current.get(), parts[i].c_str(), 0755) != 0 && errno != EEXIST)
                return system_error("cannot create a folder for " + entry);
            Fd next(openat(current.get(), parts[i].c_str(), O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!next) return Error{"the update archive entry `" + entry + "` passes through a link or a file"};
            current = std::move(next);
        }
        return current;
    }

    Status write_file(int dir, const char* name, mode_t mode, const std::string& path, la_int64_t size) {
        Fd file(openat(dir, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file) return system_error("cannot create " + path);
        const void* block = nullptr;
        size_t length = 0;
        la_int64_t offset = 0;
        int status;
        while ((status = archive_read_data_block(reader_, &block, &length, &offset)) == ARCHIVE_OK) {
            for (size_t written = 0; written < length;) {
                ssize_t n = pwrite(file.get(), static_cast<const char*>(block) + written, length - written,
                                   static_cast<off_t>(offset) + static_cast<off_t>(written));
                if (n < 0) return system_error("cannot write " + path);
                written += static_cast<size_t>(n);
            }
        }
        if (status != ARCHIVE_EOF) return Error{"the update archive is damaged: " + text_or_empty(archive_error_string(reader_))};
        // A sparse file may end in a hole.
        if (ftruncate(file.get(), static_cast<off_t>(size)) != 0 ||
            fchmod(file.get(), mode) != 0)
            return system_error("cannot finish " + path);
        return success();
    }

    archive* reader_;
    std::filesystem::path into_;
    Fd root_;
    std::vector<std::string> links_;
};

} // namespace

namespace {

using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;

Reader tarball_reader() {
    Reader reader(archive_read_new(), &archive_read_free);
    archive_read_support_filter_gzip(reader.get());
    archive_read_support_format_tar(reader.get());
    return reader;
}

Status unpack_opened(archive* reader, const std::filesystem::path& into) {
    Unpacker unpacker(reader, into);
    if (Status opened = unpacker.open_root(); !opened) return opened;
    archive_entry* entry = nullptr;
    int status;
    size_t entries = 0;
    while ((status = archive_read_next_header(reader, &entry)) == ARCHIVE_OK) {
        if (Status written = unpacker.write(entry); !written) return written;
        ++entries;
    }
    if (status != ARCHIVE_EOF || entries == 0)
        return Error{"the update is not a complete gzip-compressed tar archive" +
                     (status != ARCHIVE_EOF ? ": " + text_or_empty(archive_error_string(reader)) : "")};
    return unpacker.check_links();
}

} // namespace

Status unpack_tarball(std::span<const uint8_t> bytes, const std::filesystem::path& into) {
    Reader reader = tarball_reader();
    if (archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK)
        return Error{"the update is not a gzip-compressed tar archive"};
    return unpack_opened(reader.get(), into);
}

Status unpack_tarball_file(const std::filesystem::path& archive_file, const std::filesystem::path& into) {
    Reader reader = tarball_reader();
    if (archive_read_open_filename(reader.get(), archive_file.c_str(), 1 << 16) != ARCHIVE_OK)
        return Error{"the update is not a gzip-compressed tar archive"};
    return unpack_opened(reader.get(), into);
}

} // namespace plumwick::linux_shell
