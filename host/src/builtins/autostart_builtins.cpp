/*
 * Exposes an Autostart as three page operations. Each lambda holds a reference, so the Autostart
 * must outlive the table. Errors pass through unchanged, enable and disable answer null on
 * success, and is_enabled answers the boolean.
 */
#include "builtins/builtins.hpp"

#include "autostart/autostart.hpp"

namespace plumwick {

void add_autostart_builtins(HandlerTable& table, Autostart& autostart) {
    table["autostart:is_enabled"] = [&autostart](const Json&) -> Result<Json> {
        auto enabled = autostart.is_enabled();
        if (!enabled) return enabled.error();
        return Json(*enabled);
    };
    table["autostart:enable"] = [&autostart](const Json&) -> Result<Json> {
        if (Status done = autostart.enable(); !done) return done.error();
        return Json(nullptr);
    };
    table["autostart:disable"] = [&autostart](const Json&) -> Result<Json> {
        if (Status done = autostart.disable(); !done) return done.error();
        return Json(nullptr);
    };
}

} // namespace plumwick
