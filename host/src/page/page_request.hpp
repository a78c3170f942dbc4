#pragma once

#include "page/embedded_files.hpp"
#include "page/page_source.hpp"

#include <string>
#include <string_view>

namespace plumwick {

// The path of a page address, percent-decoded once, without query or
// fragment; `/` for the origin itself.
std::string page_path(std::string_view uri, const PageSource& page);

struct PageAnswer {
    int status;
    std::string body;
    std::string_view content_type;
};

// Answers one request of the page's scheme from the embedded files: 200 with
// the file whose path equals the request's decoded path exactly, else 404.
// The 404 text is fixed: repeating the request would put its text, possibly
// markup, into a document of the page's own origin. Addresses of another
// host get 404 as well, so no other origin can be served the page.
PageAnswer answer_page_request(std::string_view uri, const PageSource& page, const EmbeddedFiles& files);

} // namespace plumwick
