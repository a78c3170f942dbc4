/*
 * Turns the update endpoint's JSON answer into an UpdateOffer, checking each field as it is read.
 * parse_manifest reads the version, notes and publication date from the top level. download_entry
 * then picks the object that holds url and signature. The string helpers turn a missing, null or
 * wrongly typed field into an error that names it. The first failing check returns its error, and
 * no offer is built.
 */
#include "updater/manifest.hpp"

#include "updater/endpoint.hpp"
#include "updater/rfc3339.hpp"

namespace plumwick::updater {

namespace {

Error invalid(std::string_view field, std::string_view reason) {
    return Error{"invalid value for `" + std::string(field) + "`: " + std::string(reason)};
}

Error not_set(std::string_view field) {
    return Error{"the `" + std::string(field) + "` field was not set on the updater response"};
}

// An optional string field: absent or null is nullopt.
Result<std::optional<std::string>> optional_string(const Json& object, std::string_view field) {
    auto it = object.find(field);
    // A null field counts as a missing one, so `"notes": null` gives nullopt and not an error.
    if (it == object.end() || it->is_null()) return std::optional<std::string>{};
    if (!it->is_string()) return invalid(field, "expected a string, got " + it->dump());
    return std::optional<std::string>{it->get<std::string>()};
}

Result<std::string> required_string(const Json& object, std::string_view field) {
    auto value = optional_string(object, field);
    if (!value) return value.error();
    if (!*value) return not_set(field);
    return std::move(**value);
}

// The object holding `url` and `signature`.
Result<const Json*> download_entry(const Json& manifest, std::span<const std::string> platform_keys) {
    auto platforms = manifest.find("platforms");
    // Without a platforms object the manifest itself is the download entry, so url and signature
    // are read from the top level.
    if (platforms == manifest.end() || platforms->is_null()) return &manifest;
    if (!platforms->is_object()) return invalid("platforms", "expected an object, got " + platforms->dump());
    for (const std::string& key : platform_keys) {
        auto entry = platforms->find(key);
        // Keys are tried in the caller's order and the first one present wins; a present key whose
        // value is not an object is an error, not a fall-through to the next key.
        if (entry == platforms->end()) continue;
        if (!entry->is_object()) return invalid("platforms." + key, "expected an object, got " + entry->dump());
        return &*entry;
    }
    std::string names;
    // The keys `linux-x86_64-deb` and `linux-x86_64` give "`linux-x86_64-deb`, `linux-x86_64`"; an
    // empty key list leaves names empty.
    for (const std::string& key : platform_keys) names += (names.empty() ? "`" : ", `") + key + "`";
    return Error{"none of the platforms " + names + " is on the updater response"};
}

} // namespace

Result<UpdateOffer> parse_manifest(std::string_view text, std::span<const std::string> platform_keys) {
    // Without exceptions, malformed input yields a discarded value, which the next line checks.
    Json manifest = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (manifest.is_discarded()) return Error{"the updater response is not valid JSON"};
    if (!manifest.is_object()) return Error{"the updater response is not a JSON object"};

    UpdateOffer offer;
    auto version = required_string(manifest, "version");
    if (!version) return version.error();
    auto semver = SemVer::parse(*version);
    if (!semver) return invalid("version", semver.error().message);
    offer.version = std::move(*semver);
    // version_text keeps the string exactly as written, beside its parsed form.
    offer.version_text = std::move(*version);

    auto notes = optional_string(manifest, "notes");
    if (!notes) return notes.error();
    offer.body = std::move(*notes);

    auto date = optional_string(manifest, "pub_date");
    if (!date) return date.error();
    if (*date) {
        if (Status valid = check_rfc3339_date_time(**date); !valid) return invalid("pub_date", valid.error().message);
        offer.date = std::move(*date);
    }

    auto entry = download_entry(manifest, platform_keys);
    if (!entry) return entry.error();
    auto url = required_string(**entry, "url");
    if (!url) return url.error();
    // Only https: a plain download would show every listener what is being
    // installed, and a redirect away from https is refused the same way.
    if (!is_https_url(*url)) return invalid("url", "not an https address: " + *url);
    auto signature = required_string(**entry, "signature");
    if (!signature) return signature.error();
    if (signature->empty()) return invalid("signature", "it is empty");
    offer.url = std::move(*url);
    offer.signature = std::move(*signature);
    offer.raw = std::move(manifest);
    return offer;
}

} // namespace plumwick::updater
