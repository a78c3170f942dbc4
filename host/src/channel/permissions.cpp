/*
 * Holds the allow-list of built-in operation names the page may call, and the check CallRouter's
 * decode applies to every built-in call. A name passes only when it is in the list and the call
 * comes from the pet window showing the embedded page. The same name from any other window or
 * document is refused.
 */
#include "channel/permissions.hpp"

#include "core/identity.hpp"

#include <algorithm>
#include <array>

namespace plumwick {

namespace {

// Sorted, so a lookup is a binary search.
constexpr auto kPermitted = std::to_array<std::string_view>({
    "app:bundle_type",
    "app:identifier",
    "app:register_listener",
    "app:remove_listener",
    "app:shell_version",
    "app:version",
    "autostart:disable",
    "autostart:enable",
    "autostart:is_enabled",
    "event:emit",
    "event:emit_to",
    "event:listen",
    "event:unlisten",
    "image:from_bytes",
    "image:from_path",
    "image:new",
    "image:rgba",
    "image:size",
    "menu:append",
    "menu:get",
    "menu:insert",
    "menu:is_checked",
    "menu:is_enabled",
    "menu:items",
    "menu:new",
    "menu:popup",
    "menu:prepend",
    "menu:remove",
    "menu:remove_at",
    "menu:set_accelerator",
    "menu:set_checked",
    "menu:set_enabled",
    "menu:set_icon",
    "menu:set_text",
    "menu:text",
    "opener:open_url",
    "path:basename",
    "path:dirname",
    "path:extname",
    "path:is_absolute",
    "path:join",
    "path:normalize",
    "path:resolve",
    "path:resolve_directory",
    "resources:close",
    "secret:get",
    "secret:remove",
    "secret:set",
    "tray:get_by_id",
    "tray:remove_by_id",
    "tray:set_icon",
    "tray:set_menu",
    "tray:set_show_menu_on_left_click",
    "tray:set_title",
    "tray:set_tooltip",
    "tray:set_visible",
    "updater:check",
    "updater:download",
    "updater:download_and_install",
    "updater:install",
    "webview:get_all_webviews",
    "webview:internal_toggle_devtools",
    "webview:position",
    "webview:size",
    "window:available_monitors",
    "window:current_monitor",
    "window:cursor_position",
    "window:get_all_windows",
    "window:hide",
    "window:inner_position",
    "window:inner_size",
    "window:internal_toggle_maximize",
    "window:is_always_on_top",
    "window:is_closable",
    "window:is_decorated",
    "window:is_enabled",
    "window:is_focused",
    "window:is_fullscreen",
    "window:is_maximizable",
    "window:is_maximized",
    "window:is_minimizable",
    "window:is_minimized",
    "window:is_resizable",
    "window:is_visible",
    "window:monitor_from_point",
    "window:outer_position",
    "window:outer_size",
    "window:primary_monitor",
    "window:scale_factor",
    "window:set_focus",
    "window:set_ignore_cursor_events",
    "window:set_position",
    "window:set_size",
    "window:show",
    "window:theme",
    "window:title",
});

// Checked at compile time: a name inserted out of order breaks the build instead of making
// binary_search miss it. Entries are in plain char order, and a prefix sorts first, as
// path:resolve comes before path:resolve_directory.
static_assert(std::is_sorted(kPermitted.begin(), kPermitted.end()));

} // namespace

bool builtin_in_permission_table(std::string_view name) {
    // Names must match exactly; neither case nor surrounding spaces are forgiven.
    return std::binary_search(kPermitted.begin(), kPermitted.end(), name);
}

bool builtin_permitted(std::string_view name, const CallOrigin& origin) {
    // All three conditions must hold. A refusal reaches the page from decode as an "operation ...
    // not allowed" error.
    return origin.window_label == identity::kPetWindowLabel && origin.shows_embedded_page &&
           builtin_in_permission_table(name);
}

} // namespace plumwick
