/*
 * Checks navigation decisions against a page source given as a start URI and an origin. URIs on
 * exactly that origin are allowed, http and https addresses elsewhere are opened externally, and
 * every other scheme or malformed URI is blocked. is_web_address is checked separately, as the
 * filter for what may be handed to the browser.
 */
#include "page/page_source.hpp"
#include "page/url_opener.hpp"

#include <gtest/gtest.h>

using namespace plumwick;

TEST(Navigation, StaysOnOwnPagesAndSendsTheWebToTheBrowser) {
    const PageSource embedded{"plumwick://pet/index.html", "plumwick://pet"};
    const std::pair<const char*, Navigation> cases[] = {
        {"plumwick://pet/index.html", Navigation::allow},
        {"plumwick://pet", Navigation::allow},
        {"plumwick://pet/?x=1", Navigation::allow},
        {"plumwick://pet.evil/index.html", Navigation::block},
        {"plumwick://petx/", Navigation::block},
        {"https://plumwick.example/console", Navigation::open_externally},
        {"http://127.0.0.1:4780/", Navigation::open_externally},
        {"file:///etc/passwd", Navigation::block},
        {"javascript:alert(1)", Navigation::block},
        {"about:blank", Navigation::block},
        {"", Navigation::block},
    };
    for (auto [uri, expected] : cases) EXPECT_EQ(decide_navigation(uri, embedded), expected) << uri;
}

TEST(Navigation, TheDevelopmentServerIsItsOwnOrigin) {
    const PageSource dev{"http://localhost:5173/", "http://localhost:5173"};
    EXPECT_EQ(decide_navigation("http://localhost:5173/src/main.tsx", dev), Navigation::allow);
    EXPECT_EQ(decide_navigation("http://localhost:51730/", dev), Navigation::open_externally);
    EXPECT_TRUE(is_page_uri("http://localhost:5173/", dev));
    EXPECT_FALSE(is_page_uri("plumwick://pet/index.html", dev));
}

TEST(UrlOpener, OpensOnlyWebAddresses) {
    // Scheme case is ignored and a host is required. Embedded spaces and newlines, as in the
    // "--help" and "\n" cases, are rejected.
    const std::pair<const char*, bool> cases[] = {
        {"https://console.example/tasks?id=1", true}, {"HTTP://example.org", true},
        {"http://", false},  {"https://", false},   {"file:///home/user/.ssh/id_rsa", false},
        {"mailto:a@b.c", false}, {"plumwick://pet/index.html", false}, {"https://a.b/ --help", false},
        {"https://a.b/\nx", false}, {"ftp://example.org", false},
    };
    for (auto [url, ok] : cases) EXPECT_EQ(is_web_address(url), ok) << url;
}
