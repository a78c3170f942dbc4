#pragma once

#include "channel/call_router.hpp"

namespace plumwick {

class Application;
class Autostart;
class EventHub;
class SecretStore;
class UrlOpener;

namespace updater {
class UpdateJobs;
class Updater;
} // namespace updater

// What the built-in operations act on.
struct BuiltinServices {
    Application& app;
    EventHub& events;
    UrlOpener& opener;
    Autostart& autostart;
    SecretStore& secrets;
    updater::Updater& updater;
    updater::UpdateJobs& update_jobs;
};

// One function per facility adds its operations to the table.
void add_app_builtins(HandlerTable& table);
void add_window_builtins(HandlerTable& table, Application& app);
void add_event_builtins(HandlerTable& table, Application& app, EventHub& events);
void add_opener_builtins(HandlerTable& table, UrlOpener& opener);
void add_autostart_builtins(HandlerTable& table, Autostart& autostart);
void add_secret_builtins(HandlerTable& table, SecretStore& store);
void add_updater_builtins(HandlerTable& table, Application& app, updater::Updater& updater,
                          updater::UpdateJobs& jobs);

// Every built-in operation the host provides. The permission gate decides
// separately which of them a caller may use.
HandlerTable make_builtin_table(const BuiltinServices& services);

// The built-in operations that wait on another process: the secret store's,
// whose desktop service may put up a prompt. They run off the main loop.
std::set<std::string, std::less<>> blocking_builtins();

} // namespace plumwick
