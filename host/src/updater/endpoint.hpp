#pragma once

#include <string>
#include <string_view>

namespace plumwick::updater {

// What the running program is, as the update endpoint's placeholders name it.
struct UpdateTarget {
    std::string os;              // `{{target}}`: linux, windows
    std::string arch;            // `{{arch}}`: x86_64, x86, arm, aarch64
    std::string current_version; // `{{current_version}}`
    std::string bundle_type;     // `{{bundle_type}}`: the installer kind

    // The keys of a manifest's `platforms` object to try, in order:
    // `{os}-{arch}-{bundle_type}`, then `{os}-{arch}`.
    std::string platform_key_with_kind() const { return os + "-" + arch + "-" + bundle_type; }
    std::string platform_key() const { return os + "-" + arch; }
};

// The endpoint with every placeholder replaced, written plainly
// (`{{target}}`) or URL-encoded (`%7B%7Btarget%7D%7D`, either case of hex).
std::string check_url(std::string_view endpoint, const UpdateTarget& target);

// True for an absolute `https://` address with a host.
bool is_https_url(std::string_view url);

} // namespace plumwick::updater
