/*
 * Builds the Windows updater. create decodes the minisign key from the source's base64 key-file
 * text and fails before anything else is built. The constructor then wires the shared updater to a
 * WinHTTP client, an installer starter carrying this program's launch arguments, and a job runner
 * tied to the application.
 */
#include "platform/windows/updater_component_windows.hpp"

#include "core/identity.hpp"
#include "updater/updater_settings.hpp"

namespace plumwick::windows_shell {

namespace {

// The installer kind this backend installs, as `{{bundle_type}}` and the
// manifest's platform keys name it.
constexpr std::string_view kBundleType = "nsis";

} // namespace

Result<std::unique_ptr<WindowsUpdater>> WindowsUpdater::create(Application& app, const UpdateSource& source) {
    auto key = updater::MinisignKey::from_base64_key_file(source.public_key);
    if (!key) return Error{"the updater's public key is unusable: " + key.error().message};
    return std::unique_ptr<WindowsUpdater>(new WindowsUpdater(source.endpoint, std::move(key).value(), app));
}

WindowsUpdater::WindowsUpdater(std::string endpoint, updater::MinisignKey key, Application& app)
    : installer_(own_launch_arguments()),
      updater_({std::move(endpoint), key,
                {"windows", std::string(updater::settings::kArch), std::string(identity::kVersion),
                 std::string(kBundleType)}},
               http_, installer_, app),
      jobs_(app) {}

} // namespace plumwick::windows_shell
