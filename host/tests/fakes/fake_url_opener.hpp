#pragma once

#include "page/url_opener.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace plumwick::testing {

// Records the addresses it was asked to open.
class FakeUrlOpener final : public UrlOpener {
public:
    std::vector<std::string> opened;

    Status open(std::string_view url) override {
        opened.emplace_back(url);
        return success();
    }
};

} // namespace plumwick::testing
