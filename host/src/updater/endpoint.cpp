/*
 * Builds the update check address by putting the target's values in place of the endpoint's
 * placeholders, and tests whether an address is absolute https with a host. check_url scans the
 * endpoint left to right and tries all four placeholder names at each position.
 */
#include "updater/endpoint.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace plumwick::updater {

namespace {

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Length of the placeholder `{{name}}` or `%7B%7Bname%7D%7D` at the start of
// `text`, or 0.
size_t placeholder_at(std::string_view text, std::string_view name) {
    const std::string plain = "{{" + std::string(name) + "}}";
    if (text.starts_with(plain)) return plain.size();
    const std::string encoded = "%7B%7B" + std::string(name) + "%7D%7D";
    // The whole encoded form is compared ignoring case, so the hex digits and the name inside may
    // be in either case; the plain form must match exactly.
    if (text.size() >= encoded.size() && equals_ignoring_case(text.substr(0, encoded.size()), encoded))
        return encoded.size();
    return 0;
}

} // namespace

std::string check_url(std::string_view endpoint, const UpdateTarget& target) {
    const std::array<std::pair<std::string_view, std::string_view>, 4> values{{
        {"target", target.os},
        {"arch", target.arch},
        {"current_version", target.current_version},
        {"bundle_type", target.bundle_type},
    }};
    std::string url;
    for (size_t i = 0; i < endpoint.size();) {
        size_t matched = 0;
        for (const auto& [name, value] : values) {
            // A substituted value is appended and not rescanned, so a placeholder inside a value
            // stays as it is; text that is not a placeholder is copied one character at a time.
            if ((matched = placeholder_at(endpoint.substr(i), name))) {
                url += value;
                break;
            }
        }
        if (matched) {
            i += matched;
        } else {
            url += endpoint[i++];
        }
    }
    return url;
}

bool is_https_url(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || !equals_ignoring_case(url.substr(0, scheme.size()), scheme)) return false;
    const char host_start = url[scheme.size()];
    return host_start != '/' && host_start != '?' && host_start != '#';
}

} // namespace plumwick::updater
