#include "page/page_source.hpp"

namespace plumwick {

// The page's files are served from the executable through the host's own
// secure URI scheme.
PageSource page_source() { return embedded_page(); }

} // namespace plumwick
