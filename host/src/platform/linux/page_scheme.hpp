#pragma once

typedef struct _WebKitWebContext WebKitWebContext;

namespace plumwick {
class EmbeddedFiles;
}

namespace plumwick::linux_shell {

// Registers the secure `plumwick:` scheme that serves the embedded page
// files at plumwick://pet by exact path; anything else answers a fixed 404.
void register_page_scheme(WebKitWebContext* context, const EmbeddedFiles& files);

} // namespace plumwick::linux_shell
