/*
 * Registers the one built-in that opens a web address. Anything is_web_address rejects is refused
 * before the opener is touched, and any failure the opener reports is passed on as the call's
 * error.
 */
#include "builtins/builtins.hpp"

#include "channel/args.hpp"
#include "page/url_opener.hpp"

namespace plumwick {

void add_opener_builtins(HandlerTable& table, UrlOpener& opener) {
    table["opener:open_url"] = [&opener](const Json& a) -> Result<Json> {
        auto url = args::string(a, "url", "opener:open_url");
        if (!url) return url.error();
        if (!is_web_address(*url)) return Error{"only http and https addresses can be opened"};
        if (Status opened = opener.open(*url); !opened) return opened.error();
        return Json(nullptr);
    };
}

} // namespace plumwick
