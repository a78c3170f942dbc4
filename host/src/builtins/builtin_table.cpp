/*
 * Builds the full handler table by letting each facility's add function insert its operations,
 * passing each only the services it uses; a key assigned twice keeps the later handler.
 */
#include "builtins/builtins.hpp"

namespace plumwick {

HandlerTable make_builtin_table(const BuiltinServices& services) {
    HandlerTable table;
    add_app_builtins(table);
    add_autostart_builtins(table, services.autostart);
    add_event_builtins(table, services.app, services.events);
    add_opener_builtins(table, services.opener);
    add_secret_builtins(table, services.secrets);
    add_updater_builtins(table, services.app, services.updater, services.update_jobs);
    add_window_builtins(table, services.app);
    return table;
}

} // namespace plumwick
