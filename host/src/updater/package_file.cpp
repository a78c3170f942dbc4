/*
 * Writes a download to a file opened empty, and removes that file when the object ends, whether or
 * not it was installed.
 */
#include "updater/package_file.hpp"

#include <system_error>

namespace plumwick::updater {

PackageFile::PackageFile(std::filesystem::path path)
    : path_(std::move(path)), out_(path_, std::ios::binary | std::ios::trunc) {}

PackageFile::~PackageFile() {
    out_.close();
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

Status PackageFile::write(std::span<const uint8_t> chunk) {
    out_.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
    // A failed write leaves the stream failed, so later writes and finish also report the error.
    if (!out_) return Error{"cannot store the download in " + path_.string()};
    return success();
}

Status PackageFile::finish() {
    out_.close();
    if (!out_) return Error{"cannot store the download in " + path_.string()};
    return success();
}

} // namespace plumwick::updater
