// Plumwick Pet on Linux: GTK 3 and WebKitGTK on X11, as a layer surface on
// Wayland compositors that offer one, and through XWayland on the others.

#include "builtins/builtins.hpp"
#include "channel/call_router.hpp"
#include "channel/worker_thread_calls.hpp"
#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "core/identity.hpp"
#include "fullscreen/fullscreen_report.hpp"
#include "fullscreen/fullscreen_state.hpp"
#include "input/click_through_settings.hpp"
#include "input/input_monitor_clock.hpp"
#include "input/input_monitor_state.hpp"
#include "page/embedded_files.hpp"
#include "page/page_source.hpp"
#include "platform/linux/autostart_xdg.hpp"
#include "platform/linux/desktop_kind.hpp"
#include "platform/linux/fullscreen_source_x11.hpp"
#include "platform/linux/gtk_shell.hpp"
#include "platform/linux/input_source_x11.hpp"
#include "platform/linux/main_thread.hpp"
#include "platform/linux/render_path_linux.hpp"
#include "platform/linux/secret_store_linux.hpp"
#include "platform/linux/shortcut_portal_dbus.hpp"
#include "platform/linux/shortcut_x11.hpp"
#include "platform/linux/taskbar_hiding_x11.hpp"
#include "platform/linux/tray_linux.hpp"
#include "platform/linux/updater_component_linux.hpp"
#include "platform/linux/url_opener_linux.hpp"
#include "shortcut/global_shortcut.hpp"
#include "shortcut/portal_shortcuts.hpp"
#include "tray/tray.hpp"
#include "window/setup.hpp"
#include "window/web_process_recovery.hpp"

#include <gtk/gtk.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

[[noreturn]] void fatal(const std::string& message) {
    std::fprintf(stderr, "%s: fatal: %s\n", std::string(plumwick::identity::kProductName).c_str(), message.c_str());
    std::exit(1);
}

} // namespace

int main() {
    using namespace plumwick;
    using namespace plumwick::linux_shell;

    choose_render_path();
    // Without a layer shell a Wayland client cannot keep a window above the
    // others or pass clicks through it; there the window relies on X11
    // facilities (input shapes, keyboard state, root-window grabs) through XWayland.
    const DesktopKind desktop = detect_desktop_kind();
    const bool layer_surface = desktop == DesktopKind::wayland_with_layer_shell;
    gdk_set_allowed_backends(gdk_backend_for(desktop));
    g_set_prgname(std::string(identity::kIdentifier).c_str());
    g_set_application_name(std::string(identity::kProductName).c_str());
    if (!gtk_init_check(nullptr, nullptr)) fatal("cannot open the X display (is DISPLAY set?)");
    adopt_main_thread();
    say_what_is_not_seen(desktop);

    // Components, in the order they are registered.
    DesktopUrlOpener opener;
    std::unique_ptr<Autostart> autostart = make_xdg_autostart();
    // A Wayland client gets system-wide shortcuts only through the desktop portal.
    std::unique_ptr<DBusShortcutPortal> shortcut_portal;
    std::unique_ptr<GlobalShortcuts> shortcuts;
    if (layer_surface) {
        shortcut_portal = std::make_unique<DBusShortcutPortal>();
        shortcuts = std::make_unique<PortalGlobalShortcuts>(*shortcut_portal, [](const std::string& line) {
            std::fprintf(stderr, "%s: %s\n", std::string(identity::kProductName).c_str(), line.c_str());
        });
    } else {
        shortcuts = std::make_unique<X11GlobalShortcuts>();
    }
    SecretServiceStore secrets;
    // Shared by the commands, the window and the input monitor's thread; they outlive the thread.
    ClickThroughSettings click_through;

    // Building the application creates the pet window and starts loading the page.
    GtkShell shell({.page = page_source(),
                    .files = EmbeddedFiles(embedded_page_files()),
                    .opener = opener,
                    .click_through_by = click_through_for(desktop),
                    .click_through = click_through});
    // After the shell, so that its running operations end before the shell does.
    auto updater = LinuxUpdater::create(shell);
    if (!updater) fatal(updater.error().message);
    InputActivityState input_activity;
    SystemMonitorClock clock;
    FullscreenState fullscreen;
    CommandContext command_context{.app = shell,
                                   .click_through = click_through,
                                   .input_activity = input_activity,
                                   .clock = clock,
                                   .fullscreen = fullscreen};
    // The secret store's calls run here; declared after the store, so its thread ends first.
    WorkerThreadCalls background_calls(post_to_main);
    CallRouter router(make_command_table(command_context),
                      make_builtin_table({.app = shell, .events = shell.events(), .opener = opener, .autostart = *autostart, .secrets = secrets,
                                          .updater = (*updater)->updater(), .update_jobs = (*updater)->jobs()}),
                      {.runner = &background_calls, .builtins = blocking_builtins()});
    shell.serve_calls(router);
    WebProcessRecovery web_process_recovery(shell, click_through, clock, {.reload_page = [&shell] { shell.reload_page(); }},
                                            std::cerr);
    shell.on_web_process_ended([&] { web_process_recovery.web_process_ended(); });

    // Stopped before the shell goes away at the end of main.
    std::unique_ptr<InputMonitorThread> input_monitor;
    // A layer surface passes clicks by its input region: the monitor's
    // click-through step, seeing mode 0 here, never switches it.
    const ClickThroughSettings without_pointer_poll;
    LinuxTray tray;
    SetupSteps steps{
        .build_tray = [&] { return build_tray(shell, fullscreen, tray); },
        .register_shortcut = [&] { return register_toggle_shortcut(shell, fullscreen, *shortcuts); },
        // A layer surface is in no taskbar.
        .start_taskbar_hiding = layer_surface ? std::function<Status()>() : start_taskbar_hiding,
        .start_input_monitor = [&]() -> Status {
            auto started = start_input_monitor(
                shell, {.activity = input_activity, .click_through = layer_surface ? without_pointer_poll : click_through});
            // On Wayland the monitor only adds what XWayland shows; the program runs without it.
            if (!started && desktop != DesktopKind::x11) {
                std::fprintf(stderr, "%s: input monitor unavailable: %s\n", std::string(identity::kProductName).c_str(),
                             started.error().message.c_str());
                return success();
            }
            if (!started) return started.error();
            input_monitor = std::move(started).value();
            return success();
        },
    };
    if (Status setup = run_setup(shell, steps); !setup) fatal(setup.error().message);

    // Without it the pet is simply never covered; nothing else depends on it.
    auto fullscreen_watch = X11FullscreenSource::start({
        .pet_window = [&shell] { return shell.pet_x_window(); },
        .on_change = [&](bool covered) { report_fullscreen_change(shell, fullscreen, covered); },
    });
    if (!fullscreen_watch)
        std::fprintf(stderr, "%s: %s\n", std::string(identity::kProductName).c_str(),
                     fullscreen_watch.error().message.c_str());

    return shell.run();
}
