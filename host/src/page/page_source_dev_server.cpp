#include "page/page_source.hpp"

namespace plumwick {

// Development builds only: the page comes from the Vite development server,
// so edits show up without rebuilding the host.
PageSource page_source() { return {"http://localhost:5173/", "http://localhost:5173"}; }

} // namespace plumwick
