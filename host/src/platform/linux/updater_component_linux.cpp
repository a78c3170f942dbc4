/*
 * Builds the Linux updater: reads the build's public key, then wires libcurl, a tarball installer
 * for the running program's own file and the generic updater together. The constructor hands
 * starter_ to installer_, and http_ and installer_ to updater_, so their declaration order is what
 * makes each exist before its user.
 */
#include "platform/linux/updater_component_linux.hpp"

#include "core/identity.hpp"
#include "updater/updater_settings.hpp"

#include <filesystem>
#include <system_error>

namespace plumwick::linux_shell {

namespace {

// The installer kind this backend installs, as `{{bundle_type}}` and the
// manifest's platform keys name it.
constexpr std::string_view kBundleType = "tgz";

// A failed lookup gives an empty path, which the installer later rejects as not absolute.
std::filesystem::path own_executable() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

} // namespace

// Checking the key here means the constructor never receives an unusable one.
Result<std::unique_ptr<LinuxUpdater>> LinuxUpdater::create(Application& app) {
    auto key = updater::MinisignKey::from_base64_key_file(updater::settings::kPublicKey);
    if (!key) return Error{"the updater's public key is unusable: " + key.error().message};
    return std::unique_ptr<LinuxUpdater>(new LinuxUpdater(std::move(key).value(), app));
}

// The platform the updater asks for is "linux", the build's architecture, the running version and
// "tgz".
LinuxUpdater::LinuxUpdater(updater::MinisignKey key, Application& app)
    : http_(std::string(updater::settings::kTestCertificateAuthority)),
      installer_(own_executable(), starter_),
      updater_({std::string(updater::settings::kEndpoint), key,
                {"linux", std::string(updater::settings::kArch), std::string(identity::kVersion),
                 std::string(kBundleType)}},
               http_, installer_, app),
      jobs_(app) {}

} // namespace plumwick::linux_shell
