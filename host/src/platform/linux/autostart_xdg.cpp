/*
 * Builds the Linux autostart component: it finds the running executable through /proc/self/exe and
 * configures a desktop-entry autostart in the user's autostart folder, or, when that lookup fails,
 * an object that reports the failure from every operation.
 */
#include "platform/linux/autostart_xdg.hpp"

#include "autostart/autostart_desktop_entry.hpp"
#include "core/identity.hpp"

#include <glib.h>

#include <filesystem>
#include <system_error>

namespace plumwick::linux_shell {

namespace {

// An answer for every operation when the program cannot tell where it lives.
class UnavailableAutostart final : public Autostart {
public:
    explicit UnavailableAutostart(std::string reason) : reason_(std::move(reason)) {}
    // Each operation fails with the same reason, so callers learn the cause rather than seeing a
    // silent no-op.
    Result<bool> is_enabled() override { return Error{reason_}; }
    Status enable() override { return Error{reason_}; }
    Status disable() override { return Error{reason_}; }

private:
    std::string reason_;
};

} // namespace

std::unique_ptr<Autostart> make_xdg_autostart() {
    std::error_code code;
    // The error_code overload reports failure in code instead of throwing.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", code);
    if (code) return std::make_unique<UnavailableAutostart>("cannot find the running executable: " + code.message());
    // g_get_user_config_dir gives XDG_CONFIG_HOME or its default, so the entry goes into its
    // autostart subfolder.
    return std::make_unique<DesktopEntryAutostart>(DesktopEntryAutostart::Config{
        .folder = std::filesystem::path(g_get_user_config_dir()) / "autostart",
        .app_id = std::string(identity::kIdentifier),
        .name = std::string(identity::kProductName),
        .program_path = executable.string(),
    });
}

} // namespace plumwick::linux_shell
