#pragma once

#include "page/url_opener.hpp"

namespace plumwick::linux_shell {

// Hands web addresses to the desktop's default browser.
class DesktopUrlOpener final : public UrlOpener {
public:
    Status open(std::string_view url) override;
};

} // namespace plumwick::linux_shell
