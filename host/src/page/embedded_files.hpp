#pragma once

#include "core/result.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace plumwick {

// One file stored Brotli-compressed in the executable.
struct EmbeddedFile {
    std::string_view path; // from the root, with a leading slash
    std::span<const uint8_t> compressed;
    size_t size;
};

// A file as the page receives it.
struct ServedFile {
    std::string body;
    std::string_view content_type;
};

// Serves embedded files by path.
class EmbeddedFiles {
public:
    explicit EmbeddedFiles(std::span<const EmbeddedFile> files) : files_(files) {}

    // The decompressed file, or nothing for an unknown path. `/` is `/index.html`.
    std::optional<ServedFile> find(std::string_view path) const;

    std::span<const EmbeddedFile> files() const { return files_; }

private:
    std::span<const EmbeddedFile> files_;
};

Result<std::string> brotli_decompress(std::span<const uint8_t> compressed, size_t size);

std::string_view content_type_for(std::string_view path);

} // namespace plumwick

// Tables generated at build time by the embed_files tool.
std::span<const plumwick::EmbeddedFile> embedded_page_files();
std::span<const plumwick::EmbeddedFile> embedded_icon_files();
