#pragma once

#include <string>
#include <string_view>

namespace plumwick {

// Where the pet window's page comes from: the files embedded in the
// executable, or (development builds only) the Vite development server.
struct PageSource {
    std::string start_url;
    std::string origin; // scheme://host[:port], no trailing slash
};

// Chosen at build time.
PageSource page_source();

// The embedded files' origin: the host's own secure URI scheme.
PageSource embedded_page();

// True when `uri` is a page of `source`'s origin.
bool is_page_uri(std::string_view uri, const PageSource& source);

enum class Navigation {
    allow,           // a page of our own origin
    open_externally, // an http(s) address: the default browser shows it
    block,           // anything else
};

// What the pet window does with a navigation or a new-window request.
Navigation decide_navigation(std::string_view uri, const PageSource& source);

} // namespace plumwick
