/*
 * Each environment variable overrides only its own setting. An unset variable falls back to the
 * build's value, while a set but empty one is used as it is.
 */
#include "platform/windows/update_source.hpp"

#include "updater/updater_settings.hpp"

#include <cstdlib>

namespace plumwick::windows_shell {

UpdateSource update_source() {
    const char* endpoint = std::getenv("PLUMWICK_TEST_UPDATE_ENDPOINT");
    const char* key = std::getenv("PLUMWICK_TEST_UPDATE_KEY");
    return {endpoint ? endpoint : std::string(updater::settings::kEndpoint),
            key ? key : std::string(updater::settings::kPublicKey)};
}

} // namespace plumwick::windows_shell
