#include "platform/linux/pet_window.hpp"

#include "core/identity.hpp"
#include "platform/linux/app_icon.hpp"
#include "input/click_through_settings.hpp"
#include "platform/linux/automation.hpp"
#include "platform/linux/layer_surface.hpp"
#include "platform/linux/main_thread.hpp"
#include "platform/linux/render_path_linux.hpp"
#include "window/monitor_at.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cmath>

namespace plumwick::linux_shell {

namespace {

// The window's size before the setup step places it, in logical pixels.
constexpr int kInitialWidth = 1920;
constexpr int kInitialHeight = 1080;

int logical(int32_t physical, int scale) { return static_cast<int>(std::lround(double(physical) / scale)); }

// The region in logical pixels, grown to whole pixels so that no physical pixel of the pet is lost.
cairo_region_t* logical_region(const Rect& rect, int scale) {
    const int left = int(std::floor(double(rect.x) / scale)), top = int(std::floor(double(rect.y) / scale));
    const int right = int(std::ceil((double(rect.x) + rect.width) / scale));
    const int bottom = int(std::ceil((double(rect.y) + rect.height) / scale));
    cairo_rectangle_int_t area{left, top, right - left, bottom - top};
    return cairo_region_create_rectangle(&area);
}

GdkMonitor* monitor_number(GtkWidget* widget, int index) {
    return gdk_display_get_monitor(gtk_widget_get_display(widget), index);
}

// The pet's notice tones answer events from the server while the user works in
// another program, so they must play without a press in the page first.
// WebKitGTK's default autoplay policy held every audio context suspended until
// the user pressed something in the page.
WebKitWebsitePolicies* sound_without_gesture_policies() {
    return webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
}

} // namespace

PetWindow::PetWindow(WebKitWebContext* context, const PageSource& page, ClickThrough click_through,
                     Callbacks callbacks)
    : page_(page), click_through_(click_through), callbacks_(std::move(callbacks)),
      view_keeps_stale_pixels_(uses_shared_memory_renderer()) {
    WebKitWebsitePolicies* policies = sound_without_gesture_policies();
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                         "user-content-manager", webkit_user_content_manager_new(),
                                         "website-policies", policies,
                                         "is-controlled-by-automation", automation_controls_views(), nullptr));
    g_object_unref(policies);
    g_object_ref_sink(view_);
    allow_sound_without_gesture();
    webkit_settings_set_enable_write_console_messages_to_stdout(webkit_web_view_get_settings(view_),
                                                                page_console_to_stdout());
    build_window();
    connect_view_signals();
    follow_moves();
    report_crossings();
    webkit_web_view_load_uri(view_, page_.start_url.c_str());
    gtk_widget_show_all(window_);
    gtk_window_present(GTK_WINDOW(window_));
}

PetWindow::~PetWindow() {
    if (repaint_restore_source_) g_source_remove(repaint_restore_source_);
    if (window_) {
        g_signal_handlers_disconnect_by_data(window_, this);
        gtk_widget_destroy(window_);
    }
    g_signal_handlers_disconnect_by_data(view_, this);
    g_object_unref(view_);
}

// Together with the autoplay policy above: WebKitGTK's defaults today, set so
// that a changed default cannot silence the pet.
void PetWindow::allow_sound_without_gesture() {
    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    webkit_settings_set_enable_webaudio(settings, TRUE);
    webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
}

void PetWindow::build_window() {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(window_);
    gtk_window_set_title(window, std::string(identity::kProductName).c_str());
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window_)))
        gtk_widget_set_visual(window_, rgba);
    gtk_widget_set_app_paintable(window_, TRUE);
    gtk_window_set_decorated(window, FALSE);
    gtk_window_set_keep_above(window, TRUE);
    gtk_window_set_skip_taskbar_hint(window, TRUE);
    gtk_window_set_skip_pager_hint(window, TRUE);
    gtk_window_set_resizable(window, FALSE);
    gtk_window_set_accept_focus(window, TRUE);
    gtk_window_set_focus_on_map(window, TRUE);
    gtk_window_set_icon_list(window, app_icon_list());
    if (is_layer_surface()) {
        // The compositor gives the surface the size of its output.
        make_overlay_surface(window);
    } else {
        gtk_window_move(window, 0, 0);
        gtk_widget_set_size_request(window_, kInitialWidth, kInitialHeight);
    }

    GdkRGBA transparent = {0, 0, 0, 0};
    webkit_web_view_set_background_color(view_, &transparent);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));

    // A window manager that frames the window takes the input shape over to a
    // new frame only when the shape changes; after hiding and showing, the
    // frame would take every click. Setting the shape afresh on each map tells it.
    g_signal_connect(window_, "map-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, PetWindow* self) -> gboolean {
                         if (self->applied_region_ && self->applied_region_->kind != InputRegion::Kind::whole) {
                             const InputRegion wanted = *self->applied_region_;
                             self->set_input_region(InputRegion{});
                             self->set_input_region(wanted);
                         }
                         return FALSE;
                     }),
                     this);

    // Nothing intercepts closing: closing the only window ends the program.
    g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, PetWindow* self) {
                         self->window_ = nullptr;
                         if (self->callbacks_.closed) self->callbacks_.closed();
                     }),
                     this);
}

void PetWindow::connect_view_signals() {
    g_signal_connect(view_, "decide-policy",
                     G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    PetWindow* self) -> gboolean {
                         if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
                         auto* action = webkit_navigation_policy_decision_get_navigation_action(
                             WEBKIT_NAVIGATION_POLICY_DECISION(decision));
                         const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
                         std::string target = uri ? uri : "";
                         Navigation verdict = decide_navigation(target, self->page_);
                         if (verdict == Navigation::allow && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
                             webkit_policy_decision_use(decision);
                             return TRUE;
                         }
                         webkit_policy_decision_ignore(decision);
                         if (verdict == Navigation::open_externally && self->callbacks_.open_externally)
                             self->callbacks_.open_externally(target);
                         return TRUE;
                     }),
                     this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, PetWindow* self) {
                         if (event == WEBKIT_LOAD_STARTED && self->callbacks_.page_load_started)
                             self->callbacks_.page_load_started();
                     }),
                     this);
    // The pet has menus of its own; the engine's (reload, back, inspect) would only confuse.
    g_signal_connect(view_, "context-menu", G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                                          WebKitHitTestResult*, gpointer) -> gboolean { return TRUE; }),
                     nullptr);
    g_signal_connect(view_, "web-process-terminated",
                     G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, PetWindow* self) {
                         if (reason != WEBKIT_WEB_PROCESS_TERMINATED_BY_API && self->callbacks_.web_process_ended)
                             self->callbacks_.web_process_ended();
                     }),
                     this);
}

void PetWindow::reload_page() { webkit_web_view_load_uri(view_, page_.start_url.c_str()); }

std::string_view PetWindow::label() const { return identity::kPetWindowLabel; }

Status PetWindow::show() {
    return run_on_main([this]() -> Status {
        if (!window_) return Error{"window closed"};
        gtk_widget_show(window_);
        return success();
    });
}

Status PetWindow::hide() {
    return run_on_main([this]() -> Status {
        if (!window_) return Error{"window closed"};
        gtk_widget_hide(window_);
        return success();
    });
}

Status PetWindow::set_focus() {
    return run_on_main([this]() -> Status {
        if (!window_) return Error{"window closed"};
        gtk_window_present_with_time(GTK_WINDOW(window_), GDK_CURRENT_TIME);
        return success();
    });
}

Result<bool> PetWindow::is_visible() {
    return run_on_main([this]() -> Result<bool> {
        if (!window_) return Error{"window closed"};
        return bool(gtk_widget_get_visible(window_));
    });
}

Result<Position> PetWindow::outer_position() {
    return run_on_main([this]() -> Result<Position> {
        if (!window_ || !gtk_widget_get_window(window_)) return Error{"window not realized"};
        return origin();
    });
}

Result<Size> PetWindow::inner_size() {
    return run_on_main([this]() -> Result<Size> {
        if (!window_) return Error{"window closed"};
        int scale = gtk_widget_get_scale_factor(window_);
        return Size{uint32_t(gtk_widget_get_allocated_width(window_) * scale),
                    uint32_t(gtk_widget_get_allocated_height(window_) * scale)};
    });
}

Result<double> PetWindow::scale_factor() {
    return run_on_main([this]() -> Result<double> {
        if (!window_) return Error{"window closed"};
        return double(gtk_widget_get_scale_factor(window_));
    });
}

// A layer surface cannot be placed: the position picks the output it covers.
Status PetWindow::set_position(Position position) {
    if (is_layer_surface()) {
        auto list = monitors();
        if (!list) return list.error();
        auto index = monitor_at(*list, position);
        if (!index) return Error{"no monitor holds that position"};
        return run_on_main([this, index = int(*index)]() -> Status {
            if (!window_) return Error{"window closed"};
            if (GdkMonitor* monitor = monitor_number(window_, index)) {
                layer_monitor_ = index;
                put_surface_on(GTK_WINDOW(window_), monitor);
            }
            return success();
        });
    }
    return run_on_main([this, position]() -> Status {
        if (!window_) return Error{"window closed"};
        int scale = gtk_widget_get_scale_factor(window_);
        gtk_window_move(GTK_WINDOW(window_), logical(position.x, scale), logical(position.y, scale));
        return success();
    });
}

// A layer surface takes the size of its output.
Status PetWindow::set_size(Size size) {
    if (is_layer_surface()) return success();
    return run_on_main([this, size]() -> Status {
        if (!window_) return Error{"window closed"};
        int scale = gtk_widget_get_scale_factor(window_);
        // The window is not resizable by the user, so its size follows its size request.
        int width = logical(int32_t(size.width), scale), height = logical(int32_t(size.height), scale);
        gtk_widget_set_size_request(window_, width, height);
        gtk_window_resize(GTK_WINDOW(window_), width, height);
        return success();
    });
}

Result<std::vector<MonitorDescription>> PetWindow::monitors() {
    return run_on_main([this]() -> Result<std::vector<MonitorDescription>> {
        if (!window_) return Error{"window closed"};
        GdkDisplay* display = gtk_widget_get_display(window_);
        std::vector<MonitorDescription> list;
        for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
            GdkMonitor* monitor = gdk_display_get_monitor(display, i);
            GdkRectangle geometry;
            gdk_monitor_get_geometry(monitor, &geometry);
            int scale = gdk_monitor_get_scale_factor(monitor);
            MonitorDescription m;
            if (const char* model = gdk_monitor_get_model(monitor); model && *model) m.name = model;
            m.position = {geometry.x * scale, geometry.y * scale};
            m.size = {uint32_t(geometry.width * scale), uint32_t(geometry.height * scale)};
            m.scale_factor = scale;
            list.push_back(std::move(m));
        }
        return list;
    });
}

Status PetWindow::set_ignore_cursor_events(bool ignore) {
    // Posted, not awaited: the input monitor thread calls this and must not wait for the loop.
    post_to_main([this, ignore] {
        ignores_cursor_ = ignore;
        apply_input_shape();
    });
    return success();
}

Position PetWindow::origin() const {
    if (is_layer_surface()) {
        GdkRectangle area{};
        GdkMonitor* monitor = monitor_number(window_, layer_monitor_);
        if (!monitor) return {};
        gdk_monitor_get_geometry(monitor, &area);
        int scale = gdk_monitor_get_scale_factor(monitor);
        return {area.x * scale, area.y * scale};
    }
    GdkWindow* gdk = gtk_widget_get_window(window_);
    if (!gdk) return {};
    int x = 0, y = 0;
    gdk_window_get_origin(gdk, &x, &y);
    int scale = gdk_window_get_scale_factor(gdk);
    return {x * scale, y * scale};
}

Size PetWindow::size() const {
    int scale = gtk_widget_get_scale_factor(window_);
    return {uint32_t(gtk_widget_get_allocated_width(window_) * scale),
            uint32_t(gtk_widget_get_allocated_height(window_) * scale)};
}

void PetWindow::click_through_changed() {
    // Posted, not awaited: the page's command waits for nothing but its store.
    post_to_main([this] { apply_input_shape(); });
}

void PetWindow::apply_input_shape() {
    if (!window_) return;
    const ClickThroughSettings& settings = click_through_.settings;
    InputRegion wanted = input_region(click_through_.by, settings.mode.load(), ignores_cursor_,
                                      PetRectangle::read(settings), origin(), size());
    if (wanted != applied_region_) set_input_region(wanted);
}

void PetWindow::set_input_region(const InputRegion& region) {
    applied_region_ = region;
    // GDK hands a Wayland surface its new input region with the next frame;
    // a page that shows no change would never draw one.
    if (is_layer_surface()) {
        gtk_widget_queue_draw(window_);
        allow_keyboard(GTK_WINDOW(window_), region.kind != InputRegion::Kind::nothing);
    }
    switch (region.kind) {
    case InputRegion::Kind::whole:
        gtk_widget_input_shape_combine_region(window_, nullptr);
        return;
    case InputRegion::Kind::nothing: {
        cairo_region_t* nothing = cairo_region_create();
        gtk_widget_input_shape_combine_region(window_, nothing);
        cairo_region_destroy(nothing);
        return;
    }
    case InputRegion::Kind::rectangle: {
        cairo_region_t* pet = logical_region(region.rectangle, gtk_widget_get_scale_factor(window_));
        gtk_widget_input_shape_combine_region(window_, pet);
        cairo_region_destroy(pet);
        return;
    }
    }
}

// Without the DMA-BUF renderer, WebKitGTK keeps the page in a backing store of
// its own and lays each update over it, so where the page turned transparent
// (a closed panel, a faded bubble) the old pixels stay on screen. A new view
// size makes it start a fresh store: the view is made one pixel taller (the
// extra row lies outside the window) and given its size back once it has drawn
// at that size, which starts a fresh store again at the right size.
Status PetWindow::repaint() {
    return run_on_main([this]() -> Status {
        if (!window_) return Error{"window closed"};
        if (!view_keeps_stale_pixels_ || repaint_pending_) return success();
        repaint_pending_ = true;
        GtkWidget* view = GTK_WIDGET(view_);
        GtkAllocation taller;
        gtk_widget_get_allocation(view, &taller);
        taller.height += 1;
        gtk_widget_size_allocate(view, &taller);
        repaint_drawn_handler_ = g_signal_connect_after(
            view, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, PetWindow* self) -> gboolean {
                g_signal_handler_disconnect(self->view_, self->repaint_drawn_handler_);
                self->repaint_drawn_handler_ = 0;
                self->repaint_restore_source_ = g_idle_add(+[](gpointer data) -> gboolean {
                    static_cast<PetWindow*>(data)->restore_view_size();
                    return G_SOURCE_REMOVE;
                }, self);
                return FALSE;
            }),
            this);
        return success();
    });
}

void PetWindow::restore_view_size() {
    repaint_restore_source_ = 0;
    repaint_pending_ = false;
    gtk_widget_queue_resize(GTK_WIDGET(view_));
}

// The page's rectangle is in desktop coordinates and the input shape in the
// window's, so a window that moved or changed size needs its shape again.
void PetWindow::follow_moves() {
    g_signal_connect_after(window_, "configure-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, PetWindow* self) -> gboolean {
                               self->apply_input_shape();
                               return FALSE;
                           }),
                           this);
}

// On a layer surface following the pet, the input region is the pet
// rectangle, so the surface's own pointer crossings are the pet's. The
// surface also takes the keyboard only while the pointer is over it.
void PetWindow::report_crossings() {
    if (!is_layer_surface()) return;
    gtk_widget_add_events(window_, GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
    auto crossed = +[](GtkWidget*, GdkEventCrossing* event, PetWindow* self) -> gboolean {
        if (event->detail != GDK_NOTIFY_INFERIOR)
            allow_keyboard(GTK_WINDOW(self->window_), event->type == GDK_ENTER_NOTIFY);
        const bool follows_pet = self->click_through_.settings.mode.load() == int32_t(PassthroughMode::follows_pet);
        // Moves between the window and its web view are not crossings of the pet.
        if (follows_pet && event->detail != GDK_NOTIFY_INFERIOR && self->callbacks_.pointer_crossed)
            self->callbacks_.pointer_crossed(event->type == GDK_ENTER_NOTIFY);
        return FALSE;
    };
    g_signal_connect(window_, "enter-notify-event", G_CALLBACK(crossed), this);
    g_signal_connect(window_, "leave-notify-event", G_CALLBACK(crossed), this);
}

} // namespace plumwick::linux_shell
