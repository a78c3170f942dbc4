#pragma once

#include "core/window.hpp"
#include "page/page_source.hpp"
#include "window/input_region.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitWebContext WebKitWebContext;

namespace plumwick {
struct ClickThroughSettings;
}

namespace plumwick::linux_shell {

// The pet window: a transparent, undecorated, always-on-top GTK window that
// shows the page in a WebKit web view. Operations may come from any thread;
// they run on the main loop.
class PetWindow final : public Window {
public:
    struct Callbacks {
        std::function<void()> page_load_started;
        std::function<void(const std::string& uri)> open_externally;
        std::function<void()> closed;
        // A layer surface that follows the pet: the pointer entered (true) or left the pet rectangle.
        std::function<void(bool inside)> pointer_crossed;
        // The page's web process ended without the program asking for it.
        std::function<void()> web_process_ended;
    };

    // What decides where clicks land; the settings are the page's reports,
    // read on the main loop.
    struct ClickThrough {
        ClickThroughBy by;
        const ClickThroughSettings& settings;
    };

    PetWindow(WebKitWebContext* context, const PageSource& page, ClickThrough click_through, Callbacks callbacks);
    ~PetWindow() override;
    PetWindow(const PetWindow&) = delete;
    PetWindow& operator=(const PetWindow&) = delete;

    WebKitWebView* web_view() const { return view_; }
    // The X window under the pet once it is realised; main loop only.
    std::optional<uint32_t> x_window() const;
    const PageSource& page() const { return page_; }
    // Loads the start page afresh; main loop only.
    void reload_page();

    std::string_view label() const override;
    Status show() override;
    Status hide() override;
    Status set_focus() override;
    Result<bool> is_visible() override;
    Result<Position> outer_position() override;
    Result<Size> inner_size() override;
    Result<double> scale_factor() override;
    Status set_position(Position position) override;
    Status set_size(Size size) override;
    Result<std::vector<MonitorDescription>> monitors() override;
    Status set_ignore_cursor_events(bool ignore) override;
    Status repaint() override;
    void click_through_changed() override;

private:
    void allow_sound_without_gesture();
    void build_window();
    void connect_view_signals();
    void apply_input_shape();
    void restore_view_size();
    void set_input_region(const InputRegion& region);
    void follow_moves();
    void report_crossings();
    bool is_layer_surface() const { return click_through_.by == ClickThroughBy::input_region; }
    // The window's area in desktop coordinates, physical pixels.
    Position origin() const;
    Size size() const;

    PageSource page_;
    ClickThrough click_through_;
    Callbacks callbacks_;
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    bool ignores_cursor_ = false; // main loop only
    // The web view keeps the page in a backing store of its own (no DMA-BUF renderer).
    bool view_keeps_stale_pixels_ = false;
    bool repaint_pending_ = false;  // main loop only
    unsigned long repaint_drawn_handler_ = 0;
    unsigned repaint_restore_source_ = 0;
    std::optional<InputRegion> applied_region_; // main loop only
    int layer_monitor_ = 0;                     // main loop only: the output of a layer surface
};

} // namespace plumwick::linux_shell
