#pragma once

#include <string_view>

namespace plumwick {

// Who is calling: the window's label and whether it shows the embedded page
// (or, in a development build, the development server's page).
struct CallOrigin {
    std::string_view window_label;
    bool shows_embedded_page = false;
};

// Built-in shell operations, named `facility:operation`, that the page may
// use; every other built-in is refused. The host's own commands are open to
// any window showing the embedded page (see CallRouter).
bool builtin_in_permission_table(std::string_view name);

// True when `origin` may call the built-in `name`: it must be in the table
// and come from the pet window showing the embedded page.
bool builtin_permitted(std::string_view name, const CallOrigin& origin);

} // namespace plumwick
