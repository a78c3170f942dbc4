/*
 * Answers requests for the page's own scheme: the address is checked against the page origin,
 * reduced to a decoded path and looked up among the embedded files, with a fixed 404 for anything
 * that fails.
 */
#include "page/page_request.hpp"

#include <algorithm>

namespace plumwick {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes each %XX whose two characters are hex digits of either case; any other % is copied as it
// is. One pass only: `%2541` becomes `%41`.
std::string percent_decoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        int high = 0, low = 0;
        if (text[i] == '%' && i + 2 < text.size() && (high = hex_digit(text[i + 1])) >= 0 &&
            (low = hex_digit(text[i + 2])) >= 0) {
            out.push_back(char(high * 16 + low));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

PageAnswer not_found() { return {404, "Not Found", "text/plain; charset=utf-8"}; }

} // namespace

std::string page_path(std::string_view uri, const PageSource& page) {
    std::string_view rest = uri.substr(std::min(uri.size(), page.origin.size()));
    rest = rest.substr(0, rest.find_first_of("?#"));
    return rest.empty() ? "/" : percent_decoded(rest);
}

PageAnswer answer_page_request(std::string_view uri, const PageSource& page, const EmbeddedFiles& files) {
    if (!is_page_uri(uri, page)) return not_found();
    auto file = files.find(page_path(uri, page));
    if (!file) return not_found();
    return {200, std::move(file->body), file->content_type};
}

} // namespace plumwick
