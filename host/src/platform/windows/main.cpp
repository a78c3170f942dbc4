// Plumwick Pet on Windows: Win32 and WebView2.

#include "builtins/builtins.hpp"
#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "fullscreen/fullscreen_state.hpp"
#include "platform/windows/autostart_registry.hpp"
#include "channel/call_router.hpp"
#include "input/click_through_settings.hpp"
#include "page/embedded_files.hpp"
#include "shortcut/global_shortcut.hpp"
#include "core/identity.hpp"
#include "input/input_monitor_state.hpp"
#include "page/page_source.hpp"
#include "window/setup.hpp"
#include "window/web_process_recovery.hpp"
#include "tray/tray.hpp"
#include "platform/windows/credential_store_win32.hpp"
#include "platform/windows/input_monitor_win32.hpp"
#include "platform/windows/input_source_win32.hpp"
#include "platform/windows/main_thread.hpp"
#include "platform/windows/page_engine_choice.hpp"
#include "platform/windows/program_paths.hpp"
#include "platform/windows/registry_win32.hpp"
#include "platform/windows/shortcut_win32.hpp"
#include "platform/windows/taskbar_hiding_win32.hpp"
#include "platform/windows/tray_win32.hpp"
#include "platform/windows/update_source.hpp"
#include "platform/windows/updater_component_windows.hpp"
#include "platform/windows/url_opener_win32.hpp"
#include "platform/windows/win32_shell.hpp"
#include "platform/windows/win32_text.hpp"

#include <windows.h>

#include <objbase.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

using namespace plumwick;
using namespace plumwick::windows_shell;

// Taken down on every way out, also the fatal ones and `exit_now`: an icon
// left behind stays in the notification area until the pointer passes over it.
Win32Tray* tray_to_remove = nullptr;
void remove_tray_icon() {
    if (tray_to_remove) tray_to_remove->remove();
}

// A GUI program has no console; the standard error handle still reaches a
// terminal or file the program was started from.
[[noreturn]] void fatal(const std::string& message) {
    std::string line = std::string(identity::kProductName) + ": fatal: " + message + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), DWORD(line.size()), &written, nullptr);
    std::exit(1);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) fatal("cannot start COM");
    adopt_main_thread();
    std::atexit(remove_tray_icon);

    // Components, in the order they are registered.
    ShellUrlOpener opener;
    Win32CurrentUserRegistry registry;
    RegistryAutostart autostart(registry, std::string(identity::kProductName), narrow(program_file().wstring()));
    Win32GlobalShortcuts shortcuts;
    CredentialStore secrets;

    // Building the application creates the pet window and starts loading the page.
    EmbeddedFiles files(embedded_page_files());
    PageEngineServices engine_services{.page = page_source(), .files = files, .opener = opener};
    auto shell = Win32Shell::create({
        .page = engine_services.page,
        .engine = page_engine_factory(engine_services),
        .fatal = [](const Error& error) { fatal(error.message); },
    });
    if (!shell) fatal(shell.error().message);
    Win32Shell& app = **shell;
    // After the shell, so that its running operations end before the shell does.
    auto updater = WindowsUpdater::create(app, update_source());
    if (!updater) fatal(updater.error().message);
    // Shared by the commands and the input monitor's thread; they outlive the thread.
    ClickThroughSettings click_through;
    InputActivityState input_activity;
    Win32MonitorClock clock;
    // No full-screen watch on Windows yet: the pet is never covered there.
    FullscreenState fullscreen;
    CommandContext command_context{.app = app,
                                   .click_through = click_through,
                                   .input_activity = input_activity,
                                   .clock = clock,
                                   .fullscreen = fullscreen};
    CallRouter router(make_command_table(command_context),
                      make_builtin_table({.app = app, .events = app.events(), .opener = opener, .autostart = autostart,
                                          .secrets = secrets, .updater = (*updater)->updater(),
                                          .update_jobs = (*updater)->jobs()}));
    app.serve_calls(router);
    WebProcessRecovery page_process_recovery(app, click_through, clock, {.reload_page = [&app] { app.reload_page(); }},
                                             std::cerr);
    app.on_page_process_ended([&] { page_process_recovery.web_process_ended(); });

    std::unique_ptr<InputMonitorThread> input_monitor;
    Win32Tray tray;
    tray_to_remove = &tray;
    SetupSteps steps{
        .build_tray = [&] { return build_tray(app, fullscreen, tray); },
        .register_shortcut = [&] { return register_toggle_shortcut(app, fullscreen, shortcuts); },
        .start_taskbar_hiding = start_taskbar_hiding,
        .start_input_monitor = [&]() -> Status {
            auto started = start_input_monitor(app, {.activity = input_activity, .click_through = click_through});
            if (!started) return started.error();
            input_monitor = std::move(started).value();
            return success();
        },
    };
    if (Status setup = run_setup(app, steps); !setup) fatal(setup.error().message);

    int code = app.run();
    tray.remove();
    tray_to_remove = nullptr;
    return code;
}
