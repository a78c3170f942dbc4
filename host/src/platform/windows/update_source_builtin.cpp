/*
 * Returns the build's endpoint and public key, copied from the updater settings, with nothing from
 * the environment.
 */
#include "platform/windows/update_source.hpp"

#include "updater/updater_settings.hpp"

namespace plumwick::windows_shell {

UpdateSource update_source() {
    return {std::string(updater::settings::kEndpoint), std::string(updater::settings::kPublicKey)};
}

} // namespace plumwick::windows_shell
