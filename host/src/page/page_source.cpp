/*
 * Decides whether an address belongs to the page's origin and what the pet window does with every
 * other address.
 */
#include "page/page_source.hpp"

namespace plumwick {

PageSource embedded_page() { return {"plumwick://pet/index.html", "plumwick://pet"}; }

bool is_page_uri(std::string_view uri, const PageSource& source) {
    if (!uri.starts_with(source.origin)) return false;
    std::string_view rest = uri.substr(source.origin.size());
    return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

Navigation decide_navigation(std::string_view uri, const PageSource& source) {
    // Own origin is tested first, so an http development-server origin stays in the window instead
    // of going to the browser.
    if (is_page_uri(uri, source)) return Navigation::allow;
    if (uri.starts_with("https://") || uri.starts_with("http://")) return Navigation::open_externally;
    return Navigation::block;
}

} // namespace plumwick
