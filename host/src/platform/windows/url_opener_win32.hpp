#pragma once

#include "page/url_opener.hpp"

namespace plumwick::windows_shell {

// Opens web addresses with the user's default browser (ShellExecuteExW).
class ShellUrlOpener final : public UrlOpener {
public:
    Status open(std::string_view url) override;
};

} // namespace plumwick::windows_shell
