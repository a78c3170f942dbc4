/*
 * check fetches the manifest over HTTPS, keeps a newer offer under a fresh numeric id and returns
 * a handle naming it. download_and_install looks that id up, marks an install as running and hands
 * a copy of the offer to install_offer, which downloads, verifies and installs it. mutex_ guards
 * the id counter, the kept offers and the installing flag, while network and file work run outside
 * it.
 */
#include "updater/updater.hpp"

#include "updater/http_client.hpp"
#include "updater/installer.hpp"
#include "updater/package_file.hpp"
#include "window/window_routines.hpp"

#include <array>

namespace plumwick::updater {

namespace {

bool successful(long status) { return status >= 200 && status <= 299; }

} // namespace

Updater::Updater(UpdaterConfig config, HttpClient& http, Installer& installer, Application& app)
    : config_(std::move(config)), http_(http), installer_(installer), app_(app) {}

Result<Json> Updater::check(std::stop_token stop) {
    const std::string url = check_url(config_.endpoint, config_.target);
    if (!is_https_url(url)) return Error{"the update endpoint is not an HTTPS address"};
    auto response = http_.get({url, "application/json", kMaxManifestBytes}, stop);
    if (!response) return Error{"Update check failed: " + response.error().message};
    // A 204 answer means there is no update, the same null that an up-to-date version gets.
    if (response->status == 204) return Json(nullptr);
    if (!successful(response->status))
        return Error{"Update check failed with status: " + std::to_string(response->status)};

    const std::array<std::string, 2> keys{config_.target.platform_key_with_kind(), config_.target.platform_key()};
    auto offer = parse_manifest({reinterpret_cast<const char*>(response->body.data()), response->body.size()}, keys);
    if (!offer) return offer.error();
    auto current = SemVer::parse(config_.target.current_version);
    if (!current) return Error{"the running version is not a semantic version: " + current.error().message};
    // Equal or older versions are not offered.
    if (offer->version <= *current) return Json(nullptr);

    Json handle = Json::object();
    std::lock_guard lock(mutex_);
    const uint64_t id = ++last_id_;
    handle["id"] = id;
    handle["currentVersion"] = config_.target.current_version;
    handle["version"] = offer->version_text;
    handle["date"] = offer->date ? Json(*offer->date) : Json(nullptr);
    handle["body"] = offer->body ? Json(*offer->body) : Json(nullptr);
    handle["rawJson"] = offer->raw;
    offers_.emplace(id, std::move(*offer));
    while (offers_.size() > kKeptOffers) offers_.erase(offers_.begin());
    return handle;
}

Status Updater::download_and_install(uint64_t id, DownloadProgress& progress, std::stop_token stop) {
    UpdateOffer offer;
    {
        std::lock_guard lock(mutex_);
        auto it = offers_.find(id);
        if (it == offers_.end()) return Error{"no update with the handle " + std::to_string(id) + " was found"};
        if (installing_) return Error{"an update is being installed already"};
        // Set under the lock, so a second concurrent call is refused; it is cleared again only
        // when the install failed.
        installing_ = true;
        // The offer is copied so that the download runs without the lock, and later checks that
        // prune offers cannot remove it mid-install.
        offer = it->second;
    }
    Status outcome = install_offer(offer, progress, stop);
    if (!outcome) {
        std::lock_guard lock(mutex_);
        installing_ = false;
    }
    return outcome;
}

Status Updater::install_offer(const UpdateOffer& offer, DownloadProgress& progress, std::stop_token stop) {
    auto path = installer_.new_package_file();
    if (!path) return path.error();
    PackageFile package(std::move(*path));
    auto response = http_.get({offer.url, "application/octet-stream", kMaxPackageBytes, &package},
                              stop, &progress);
    if (!response) return Error{"Download failed: " + response.error().message};
    if (!successful(response->status))
        return Error{"Download request failed with status: " + std::to_string(response->status)};
    if (Status stored = package.finish(); !stored) return stored;
    progress.finished();

    // The signature is checked on the stored file after finish, and installation runs only when it
    // is accepted.
    if (Status verified = config_.key.verify_file(package.path(), offer.signature); !verified)
        return Error{"the update's signature was refused: " + verified.error().message};
    if (Status installed = installer_.install(package.path(), offer.version); !installed) return installed;
    quit_program(app_);
    return success();
}

} // namespace plumwick::updater
