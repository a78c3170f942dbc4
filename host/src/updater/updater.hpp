#pragma once

#include "core/json.hpp"
#include "core/result.hpp"
#include "updater/endpoint.hpp"
#include "updater/manifest.hpp"
#include "updater/minisign.hpp"

#include <cstdint>
#include <map>
#include <mutex>
#include <stop_token>
#include <string>

namespace plumwick {
class Application;
}

namespace plumwick::updater {

class DownloadProgress;
class HttpClient;
class Installer;

struct UpdaterConfig {
    std::string endpoint; // with placeholders, HTTPS
    MinisignKey key;
    UpdateTarget target;
};

// Checks the update endpoint and installs signed updates. Safe to use from
// several threads at once.
class Updater {
public:
    // Far above the real answers (a manifest of a few hundred bytes, a
    // package of some megabytes), to bound what a hostile server can send.
    static constexpr uint64_t kMaxManifestBytes = 1 << 20;
    static constexpr uint64_t kMaxPackageBytes = uint64_t(256) << 20;

    Updater(UpdaterConfig config, HttpClient& http, Installer& installer, Application& app);

    // The update handle `{id, currentVersion, version, date, body, rawJson}`
    // when the endpoint offers a newer version, else null.
    Result<Json> check(std::stop_token stop = {});

    // Downloads the update a check answered with handle `id` into a file the
    // installer chose, verifies its signature there, installs it and ends the
    // program with exit code 0. Answers only when something failed; then
    // nothing has been installed.
    Status download_and_install(uint64_t id, DownloadProgress& progress, std::stop_token stop = {});

private:
    static constexpr size_t kKeptOffers = 8;

    Status install_offer(const UpdateOffer& offer, DownloadProgress& progress, std::stop_token stop);

    UpdaterConfig config_;
    HttpClient& http_;
    Installer& installer_;
    Application& app_;
    std::mutex mutex_;
    bool installing_ = false;
    uint64_t last_id_ = 0;
    std::map<uint64_t, UpdateOffer> offers_;
};

} // namespace plumwick::updater
