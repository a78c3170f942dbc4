#pragma once

typedef struct _WebKitWebContext WebKitWebContext;

namespace plumwick {
class EmbeddedFiles;
}

namespace plumwick::linux_shell {

// Registers the secure `plumwick:` scheme that serves the embedded page
// files by path; unknown paths answer 404.
void register_page_scheme(WebKitWebContext* context, const EmbeddedFiles& files);

} // namespace plumwick::linux_shell
