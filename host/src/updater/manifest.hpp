#pragma once

#include "core/json.hpp"
#include "core/result.hpp"
#include "updater/semver.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace plumwick::updater {

// What an update manifest offers this program.
struct UpdateOffer {
    SemVer version;
    std::string version_text;
    std::optional<std::string> date; // `pub_date`, RFC 3339
    std::optional<std::string> body; // `notes`
    std::string url;
    std::string signature; // base64 of the minisign signature file
    Json raw;              // the whole manifest
};

// Reads the update endpoint's JSON answer. The download comes from the first
// of `platform_keys` present in `platforms`, or from the top-level `url` and
// `signature` when there is no `platforms` object; `url` must be https and
// `signature` non-empty.
Result<UpdateOffer> parse_manifest(std::string_view text, std::span<const std::string> platform_keys);

} // namespace plumwick::updater
