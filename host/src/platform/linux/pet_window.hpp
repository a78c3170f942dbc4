#pragma once

#include "core/window.hpp"
#include "page/page_source.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitWebContext WebKitWebContext;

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
    };

    PetWindow(WebKitWebContext* context, const PageSource& page, Callbacks callbacks);
    ~PetWindow() override;
    PetWindow(const PetWindow&) = delete;
    PetWindow& operator=(const PetWindow&) = delete;

    WebKitWebView* web_view() const { return view_; }
    // The X window under the pet once it is realised; main loop only.
    std::optional<uint32_t> x_window() const;
    const PageSource& page() const { return page_; }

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

private:
    void allow_sound_without_gesture();
    void build_window();
    void connect_view_signals();
    void apply_input_shape();

    PageSource page_;
    Callbacks callbacks_;
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    bool ignores_cursor_ = false; // main loop only
};

} // namespace plumwick::linux_shell
