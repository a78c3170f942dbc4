#pragma once

#include "core/result.hpp"
#include "updater/http_client.hpp"

#include <filesystem>
#include <fstream>

namespace plumwick::updater {

// A downloaded package on disk: the body of the download is written to the
// file at `path` (made empty by the installer, where it wants the package),
// and the file is removed when this ends, installed or not.
class PackageFile final : public BodySink {
public:
    explicit PackageFile(std::filesystem::path path);
    ~PackageFile() override;

    PackageFile(const PackageFile&) = delete;
    PackageFile& operator=(const PackageFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

    Status write(std::span<const uint8_t> chunk) override;
    // Flushes and closes the file; fails when any write failed.
    Status finish();

private:
    std::filesystem::path path_;
    std::ofstream out_;
};

} // namespace plumwick::updater
