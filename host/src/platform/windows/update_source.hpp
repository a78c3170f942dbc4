#pragma once

#include <string>

namespace plumwick::windows_shell {

// Where the updater asks for updates, and the minisign public key (the
// base64 text of its key file) their packages must be signed with.
struct UpdateSource {
    std::string endpoint;
    std::string public_key;
};

// The build's own settings. The test build alone also takes them from
// PLUMWICK_TEST_UPDATE_ENDPOINT and PLUMWICK_TEST_UPDATE_KEY, so that a test
// can serve and sign an update of its own; the shipped program reads neither.
UpdateSource update_source();

} // namespace plumwick::windows_shell
