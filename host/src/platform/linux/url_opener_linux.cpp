#include "platform/linux/url_opener_linux.hpp"

#include <gio/gio.h>

#include <string>

namespace plumwick::linux_shell {

Status DesktopUrlOpener::open(std::string_view url) {
    if (!is_web_address(url)) return Error{"only http and https addresses can be opened"};
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(std::string(url).c_str(), nullptr, &error)) {
        Error failure{error ? error->message : "no browser"};
        g_clear_error(&error);
        return failure;
    }
    return success();
}

} // namespace plumwick::linux_shell
