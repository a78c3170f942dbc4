#pragma once

#include "tray/tray.hpp"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkStatusIcon GtkStatusIcon;

namespace plumwick::linux_shell {

// The tray menu as a GTK pop-up menu, for the X tray icon and for panels
// that ask the item to show its own menu. Main thread only.
class TrayGtkMenu {
public:
    TrayGtkMenu(std::span<const TrayMenuItem> items, std::function<void(std::string_view)> on_choice);
    ~TrayGtkMenu();
    TrayGtkMenu(const TrayGtkMenu&) = delete;
    TrayGtkMenu& operator=(const TrayGtkMenu&) = delete;

    // Opens at the pointer, or beside `icon` when given. `button` and `time`
    // come from the event that asked for the menu (0 when there is none).
    void popup(unsigned button, uint32_t time, GtkStatusIcon* icon = nullptr);

private:
    GtkWidget* menu_ = nullptr;
    std::vector<std::string> ids_;
    std::function<void(std::string_view)> on_choice_;
};

} // namespace plumwick::linux_shell
