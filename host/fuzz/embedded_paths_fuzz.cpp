// Request paths against the built page's embedded files. Besides no crash,
// leak or undefined behaviour: the answer is nothing (a 404) or the entry
// whose path is exactly the one asked for (`/` being `/index.html`); the
// lookup touches no file system.

#include "page/embedded_files.hpp"

#include <cstdlib>
#include <string_view>

using namespace plumwick;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const EmbeddedFiles files(embedded_page_files());
    const std::string_view path(reinterpret_cast<const char*>(data), size);
    const auto served = files.find(path);
    if (!served) return 0;
    const std::string_view wanted = path.empty() || path == "/" ? std::string_view("/index.html") : path;
    for (const EmbeddedFile& file : files.files()) {
        if (file.path != wanted) continue;
        if (served->body.size() != file.size) std::abort();
        return 0;
    }
    std::abort(); // served a file that is not the one asked for
}
