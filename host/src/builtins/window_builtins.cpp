/*
 * Registers built-ins that query and change the pet window. Each goes through on_pet_window, which
 * looks the window up by its label on every call and fails with "window not found" when it is
 * absent. The operation then decodes its own arguments and turns the window's result into JSON.
 * done maps a bare Status to null or to its error.
 */
#include "builtins/builtins.hpp"

#include "channel/args.hpp"
#include "core/application.hpp"
#include "core/identity.hpp"
#include "core/window.hpp"

namespace plumwick {

namespace {

// Runs an operation on the pet window; a missing window is an error here,
// since the page asked about a window that is not there.
template <typename Op>
CallHandler on_pet_window(Application& app, Op op) {
    // The window is fetched per call rather than at registration, so a window created or replaced
    // later is still found. app is captured by reference and must outlive the table.
    return [&app, op](const Json& a) -> Result<Json> {
        Window* window = app.window(identity::kPetWindowLabel);
        if (!window) return Error{"window not found"};
        return op(*window, a);
    };
}

// Shared by the operations whose only result is success or failure.
Result<Json> done(const Status& status) {
    if (!status) return status.error();
    return Json(nullptr);
}

} // namespace

void add_window_builtins(HandlerTable& table, Application& app) {
    table["window:show"] = on_pet_window(app, [](Window& w, const Json&) { return done(w.show()); });
    table["window:hide"] = on_pet_window(app, [](Window& w, const Json&) { return done(w.hide()); });
    table["window:set_focus"] = on_pet_window(app, [](Window& w, const Json&) { return done(w.set_focus()); });
    table["window:is_visible"] = on_pet_window(app, [](Window& w, const Json&) -> Result<Json> {
        auto visible = w.is_visible();
        if (!visible) return visible.error();
        return Json(*visible);
    });
    table["window:scale_factor"] = on_pet_window(app, [](Window& w, const Json&) -> Result<Json> {
        auto scale = w.scale_factor();
        if (!scale) return scale.error();
        return Json(*scale);
    });
    table["window:outer_position"] = on_pet_window(app, [](Window& w, const Json&) -> Result<Json> {
        auto position = w.outer_position();
        if (!position) return position.error();
        // Answered as an object such as {"x": 100, "y": 40}.
        return Json{{"x", position->x}, {"y", position->y}};
    });
    table["window:inner_size"] = on_pet_window(app, [](Window& w, const Json&) -> Result<Json> {
        auto size = w.inner_size();
        if (!size) return size.error();
        return Json{{"width", size->width}, {"height", size->height}};
    });
    table["window:set_position"] = on_pet_window(app, [](Window& w, const Json& a) -> Result<Json> {
        auto x = args::i32(a, "x", "window:set_position");
        if (!x) return x.error();
        auto y = args::i32(a, "y", "window:set_position");
        if (!y) return y.error();
        // Both coordinates are decoded before the window is touched, so a bad y leaves the window
        // where it was.
        return done(w.set_position({*x, *y}));
    });
    table["window:set_size"] = on_pet_window(app, [](Window& w, const Json& a) -> Result<Json> {
        // u32 rejects a negative size such as -1 with an out-of-range error before set_size runs.
        auto width = args::u32(a, "width", "window:set_size");
        if (!width) return width.error();
        auto height = args::u32(a, "height", "window:set_size");
        if (!height) return height.error();
        return done(w.set_size({*width, *height}));
    });
    table["window:set_ignore_cursor_events"] = on_pet_window(app, [](Window& w, const Json& a) -> Result<Json> {
        auto ignore = args::boolean(a, "ignore", "window:set_ignore_cursor_events");
        if (!ignore) return ignore.error();
        return done(w.set_ignore_cursor_events(*ignore));
    });
}

} // namespace plumwick
