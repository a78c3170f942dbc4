#pragma once

#include "autostart/autostart.hpp"

#include <filesystem>
#include <string>
#include <string_view>

namespace plumwick {

// The program path as one argument of a desktop entry's Exec key: quoted,
// with the quoting and string escapes of the Desktop Entry format.
std::string desktop_exec_argument(std::string_view program_path);

// The autostart entry that starts `program_path` at sign-in.
std::string desktop_autostart_entry(std::string_view name, std::string_view icon, std::string_view program_path);

// False when the entry's main group switches it off (Hidden=true or
// X-GNOME-Autostart-enabled=false), the marks desktops write when the user
// turns an entry off in their session settings.
bool desktop_entry_switched_on(std::string_view entry_text);

// A per-user autostart entry in a desktop's autostart folder, named after
// the application identifier.
class DesktopEntryAutostart final : public Autostart {
public:
    struct Config {
        std::filesystem::path folder;
        std::string app_id;
        std::string name;
        std::string program_path;
    };

    explicit DesktopEntryAutostart(Config config);

    // True only for an entry that exists and is not switched off.
    Result<bool> is_enabled() override;
    // Writes the entry afresh (which clears any switch-off mark); a failed
    // write leaves the previous entry as it was.
    Status enable() override;
    // Removes the entry; fails when there is none.
    Status disable() override;

    std::filesystem::path entry_path() const;

private:
    Config config_;
};

} // namespace plumwick
