/*
 * Checks how a request URI turns into an embedded file. page_path strips the origin, query and
 * fragment, then percent-decodes once. answer_page_request serves a file only when the decoded
 * path names it exactly, with status 200 and its content type. Every other request gets one fixed
 * 404 with the plain-text body "Not Found", whatever made it fail: traversal, double encoding,
 * wrong case, another host, extreme length or an empty URI.
 */
#include "page/page_request.hpp"

#include <gtest/gtest.h>

#include <string>
#include <initializer_list>
#include <vector>

using namespace plumwick;

namespace {

// Shared by all the tests in this file and built once during static initialization.
const PageSource kPage = embedded_page();

} // namespace

TEST(PagePath, DecodesThePathOnceAndDropsQueryAndFragment) {
    struct Case {
        std::string uri, path;
    };
    for (const auto& [uri, path] : std::vector<Case>{
             {"plumwick://pet", "/"},
             {"plumwick://pet/", "/"},
             {"plumwick://pet/index.html?x=1#top", "/index.html"},
             {"plumwick://pet/assets/%E4%B8%AD%E6%96%87.png", "/assets/\u4e2d\u6587.png"},
             {"plumwick://pet/%F0%9F%90%BE", "/\U0001F43E"},
             {"plumwick://pet/100%", "/100%"},
             {"plumwick://pet/a%2", "/a%2"},
             {"plumwick://pet/%252e%252e/", "/%2e%2e/"},
         })
        EXPECT_EQ(page_path(uri, kPage), path) << uri;
}

TEST(PageRequest, ServesOnlyTheFileNamedExactly) {
    EmbeddedFiles files(embedded_page_files());
    const std::string index = files.find("/index.html")->body;
    for (const char* uri : {"plumwick://pet/", "plumwick://pet/index.html", "plumwick://pet/index.html?v=1#x",
                            "plumwick://pet/%69ndex.html"}) {
        PageAnswer answer = answer_page_request(uri, kPage, files);
        EXPECT_EQ(answer.status, 200) << uri;
        EXPECT_EQ(answer.body, index) << uri;
        EXPECT_EQ(answer.content_type, "text/html; charset=utf-8") << uri;
    }
}

// Escapes, encodings and other hosts: the engine hands these on as they are
// written when its own parser leaves them, and none may reach a file.
TEST(PageRequest, AnswersEverythingElseWithTheSameFixedNotFound) {
    EmbeddedFiles files(embedded_page_files());
    // A 100 KiB path must still get the same 404 as any other unknown request.
    const std::string long_path = "plumwick://pet/" + std::string(100 * 1024, 'a');
    // Cases such as "%2e%2e" and "..%2f" decode to dot segments. The served set holds no such
    // path, so they miss like any unknown name.
    for (const std::string& uri : std::initializer_list<std::string>{
             std::string("plumwick://pet/../"), std::string("plumwick://pet/%2e%2e/"),
             std::string("plumwick://pet/%2E%2E/index.html"), std::string("plumwick://pet/..%2f..%2fetc%2fpasswd"),
             std::string("plumwick://pet/%252e%252e/"), std::string("plumwick://pet/..\\"),
             std::string("plumwick://pet//etc/passwd"), std::string("plumwick://pet/assets/../index.html"),
             std::string("plumwick://pet/index.html%00"), std::string("plumwick://pet/INDEX.HTML"),
             std::string("plumwick://pet/%ff"), std::string("plumwick://pet/<script>alert(1)</script>"),
             std::string("plumwick://etc/passwd"), std::string("plumwick://evil/index.html"),
             std::string("plumwick://pet.evil/index.html"), std::string("plumwick://user@pet/index.html"),
             std::string("https://pet/index.html"), long_path, std::string(""),
         }) {
        PageAnswer answer = answer_page_request(uri, kPage, files);
        // Only the first 80 characters are printed, which keeps failure output short for the long
        // path.
        EXPECT_EQ(answer.status, 404) << uri.substr(0, 80);
        EXPECT_EQ(answer.body, "Not Found") << uri.substr(0, 80);
        EXPECT_EQ(answer.content_type, "text/plain; charset=utf-8") << uri.substr(0, 80);
    }
}
