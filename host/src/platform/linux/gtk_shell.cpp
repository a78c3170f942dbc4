#include "platform/linux/gtk_shell.hpp"

#include "core/identity.hpp"
#include "page/url_opener.hpp"
#include "platform/linux/automation.hpp"
#include "platform/linux/main_thread.hpp"
#include "platform/linux/page_scheme.hpp"
#include "platform/linux/pet_window.hpp"
#include "platform/linux/script_channel.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace plumwick::linux_shell {

namespace {

// Local storage and the engine's caches live in the user's data and cache
// folders under the application identifier, so they survive restarts.
WebKitWebContext* create_web_context() {
    const std::string id(identity::kIdentifier);
    gchar* data_dir = g_build_filename(g_get_user_data_dir(), id.c_str(), nullptr);
    gchar* cache_dir = g_build_filename(g_get_user_cache_dir(), id.c_str(), nullptr);
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory", data_dir,
                                                                     "base-cache-directory", cache_dir, nullptr);
    g_free(data_dir);
    g_free(cache_dir);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    return context;
}

} // namespace

GtkShell::GtkShell(Config config) : config_(std::move(config)) {
    context_ = create_web_context();
    register_page_scheme(context_, config_.files);
    allow_automation(context_, [this] { return pet_window_->web_view(); });

    pet_window_ = std::make_unique<PetWindow>(
        context_, config_.page, PetWindow::ClickThrough{config_.click_through_by, config_.click_through},
        PetWindow::Callbacks{
            .page_load_started = [this] { events_->page_reset(); },
            .open_externally = [this](const std::string& uri) { (void)config_.opener.open(uri); },
            .closed = [this] { request_exit(0); },
            .pointer_crossed = [this](bool inside) { emit(inside ? "cursor-pet-enter" : "cursor-pet-leave", nullptr); },
            .web_process_ended = [this] { if (web_process_ended_) web_process_ended_(); },
        });
    channel_ = std::make_unique<ScriptChannel>(*pet_window_);
    events_ = std::make_unique<EventHub>(*channel_);

    // Ending the session or `kill` ends the loop like quitting does, so the
    // web engine writes the page's local storage out before the process goes.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        g_unix_signal_add(signal, +[](gpointer self) -> gboolean {
            static_cast<GtkShell*>(self)->request_exit(0);
            return G_SOURCE_CONTINUE;
        }, this);
    }
}

GtkShell::~GtkShell() {
    channel_.reset();
    pet_window_.reset();
    if (context_) g_object_unref(context_);
}

void GtkShell::serve_calls(const CallRouter& router) { channel_->serve(router); }

EventHub& GtkShell::events() { return *events_; }

void GtkShell::on_web_process_ended(std::function<void()> ended) { web_process_ended_ = std::move(ended); }

void GtkShell::reload_page() { pet_window_->reload_page(); }

int GtkShell::run() {
    gtk_main();
    return exit_code_.load();
}

std::optional<uint32_t> GtkShell::pet_x_window() const {
    return pet_window_ ? pet_window_->x_window() : std::nullopt;
}

Window* GtkShell::window(std::string_view label) {
    return pet_window_ && label == pet_window_->label() ? pet_window_.get() : nullptr;
}

void GtkShell::emit(std::string_view event, Json payload) {
    post_to_main([this, event = std::string(event), payload = std::move(payload)] { events_->publish(event, payload); });
}

bool GtkShell::request_exit(int code) {
    exit_code_ = code;
    post_to_main([this] {
        if (quitting_) return;
        quitting_ = true;
        // The web engine writes local storage a moment after the page changes
        // it; ending at once could lose a setting made just before quitting.
        // The window goes away now, the loop ends shortly after.
        if (pet_window_) (void)pet_window_->hide();
        g_timeout_add(kStorageGraceMs, +[](gpointer) -> gboolean {
            if (gtk_main_level() > 0) gtk_main_quit();
            return G_SOURCE_REMOVE;
        }, nullptr);
    });
    return true;
}

void GtkShell::exit_now(int code) { std::exit(code); }

} // namespace plumwick::linux_shell
