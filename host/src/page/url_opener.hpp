#pragma once

#include "core/result.hpp"

#include <string_view>

namespace plumwick {

// Opens an address in the user's default browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual Status open(std::string_view url) = 0;
};

// Only web addresses leave the program; anything else (file:, a custom
// scheme, a command) is refused before it reaches the desktop.
bool is_web_address(std::string_view url);

} // namespace plumwick
