/*
 * Checks that an address is an http or https web address before it is handed to the desktop's
 * opener.
 */
#include "page/url_opener.hpp"

#include <algorithm>
#include <cctype>

namespace plumwick {

bool is_web_address(std::string_view url) {
    auto starts = [&](std::string_view prefix) {
        return url.size() > prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), url.begin(),
                          [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    if (!starts("https://") && !starts("http://")) return false;
    return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x21; });
}

} // namespace plumwick
