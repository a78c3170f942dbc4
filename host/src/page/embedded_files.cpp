/*
 * Serves files from an embedded table: find scans it in order for an exact path,
 * Brotli-decompresses the match into a buffer of its recorded size, and labels it by extension.
 * Nothing is cached, so each request decompresses again.
 */
#include "page/embedded_files.hpp"

#include <brotli/decode.h>

#include <array>
#include <utility>

namespace plumwick {

std::optional<ServedFile> EmbeddedFiles::find(std::string_view path) const {
    // Normalised before both the lookup and the content type, so `/` is served as text/html.
    if (path.empty() || path == "/") path = "/index.html";
    for (const EmbeddedFile& file : files_) {
        if (file.path != path) continue;
        auto body = brotli_decompress(file.compressed, file.size);
        // A file whose data fails to decompress is answered like an unknown path.
        if (!body) return std::nullopt;
        return ServedFile{std::move(body).value(), content_type_for(path)};
    }
    return std::nullopt;
}

Result<std::string> brotli_decompress(std::span<const uint8_t> compressed, size_t size) {
    std::string out(size, '\0');
    // Going in, the room available in out; coming back, the number of bytes written.
    size_t decoded = size;
    auto status = BrotliDecoderDecompress(compressed.size(), compressed.data(), &decoded,
                                          reinterpret_cast<uint8_t*>(out.data()));
    // Exactly size bytes must come out: a shorter stream fails the size check, and a longer one
    // cannot finish inside the buffer, so its status is not success.
    if (status != BROTLI_DECODER_RESULT_SUCCESS || decoded != size) return Error{"corrupt embedded file"};
    return out;
}

std::string_view content_type_for(std::string_view path) {
    static constexpr auto kTypes = std::to_array<std::pair<std::string_view, std::string_view>>({
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".ico", "image/x-icon"},
        {".woff2", "font/woff2"},
        {".woff", "font/woff"},
        {".ttf", "font/ttf"},
        {".wasm", "application/wasm"},
        {".atlas", "text/plain; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
        {".skel", "application/octet-stream"},
    });
    // Only a dot in the last path segment counts: `/a.b/c` has its last dot before a slash and
    // gets the octet-stream default, while `/js/app.min.js` gets the `.js` type.
    auto dot = path.rfind('.');
    if (dot != std::string_view::npos && path.find('/', dot) == std::string_view::npos) {
        std::string_view ext = path.substr(dot);
        // Exact, case-sensitive matching, so `.HTML` falls through to the default, and `.woff2`
        // and `.woff` cannot shadow each other.
        for (const auto& [suffix, type] : kTypes)
            if (suffix == ext) return type;
    }
    return "application/octet-stream";
}

} // namespace plumwick
