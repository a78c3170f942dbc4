/*
 * Checks the embedded page against the built page directory named by PLUMWICK_PAGE_DIST. Each
 * regular file must be found under its slash-led relative path with identical bytes, and the
 * counts must agree. Further cases cover "/" serving the index, exact-match lookups that reject
 * near misses, a corrupt entry that is refused, and content types chosen by file extension.
 */
#include "page/embedded_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace plumwick;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes unchanged for comparison. A file that cannot be opened yields an
// empty string.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(EmbeddedPage, ServesEveryBuiltFileByteForByte) {
    EmbeddedFiles page(embedded_page_files());
    const fs::path dist = PLUMWICK_PAGE_DIST;
    size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dist)) {
        if (!entry.is_regular_file()) continue;
        // generic_string uses forward slashes on every platform, giving keys such as
        // "/assets/index-ab12.js".
        const std::string path = "/" + fs::relative(entry.path(), dist).generic_string();
        auto served = page.find(path);
        ASSERT_TRUE(served) << path;
        EXPECT_EQ(served->body, read(entry.path())) << path;
        ++count;
    }
    // Matching counts mean the embedded set holds no file beyond those in the directory.
    EXPECT_EQ(count, page.files().size());
}

TEST(EmbeddedPage, HasTheFixedRootFilesAndTheRootMeansIndex) {
    EmbeddedFiles page(embedded_page_files());
    for (const char* path : {"/index.html", "/favicon.svg", "/icons.svg"}) EXPECT_TRUE(page.find(path)) << path;
    auto root = page.find("/");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->body, page.find("/index.html")->body);
    EXPECT_EQ(root->content_type, "text/html; charset=utf-8");
}

TEST(EmbeddedPage, AnswersNothingForUnknownPaths) {
    EmbeddedFiles page(embedded_page_files());
    // Lookups do not normalize. A trailing slash, a missing leading slash and a dot segment all
    // miss.
    for (const char* path : {"/missing.js", "/assets/", "index.html", "/../index.html", "/index.html/"})
        EXPECT_FALSE(page.find(path)) << path;
}

TEST(EmbeddedFiles, RefusesACorruptFile) {
    const uint8_t garbage[] = {1, 2, 3, 4};
    // The entry declares 10 bytes but holds four garbage bytes, and find must answer nothing for
    // it.
    const EmbeddedFile files[] = {{"/broken.js", garbage, 10}};
    EXPECT_FALSE(EmbeddedFiles(files).find("/broken.js"));
}

TEST(ContentType, FollowsTheExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/index.html", "text/html; charset=utf-8"},
        {"/assets/index-ab12.js", "text/javascript; charset=utf-8"},
        {"/assets/index-ab12.css", "text/css; charset=utf-8"},
        {"/favicon.svg", "image/svg+xml"},
        {"/dozavidivid.png", "image/png"},
        {"/dozavidivid.atlas", "text/plain; charset=utf-8"},
        {"/dozavidivid.skel", "application/octet-stream"},
        {"/fonts/x.woff2", "font/woff2"},
        {"/no-extension", "application/octet-stream"},
        {"/dir.v2/file", "application/octet-stream"},
    };
    // The type follows the final segment's extension only. "/dir.v2/file" has a dot only in a
    // directory name, so it gets the octet-stream default.
    for (auto [path, type] : cases) EXPECT_EQ(content_type_for(path), type) << path;
}
