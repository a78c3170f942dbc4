#pragma once

// An updater wired to the real HTTP client and a test HTTPS server, with a
// recording installer.

#include "fakes/fake_shell.hpp"
#include "platform/linux/updater_http_curl.hpp"
#include "updater/installer.hpp"
#include "updater/minisign_tool.hpp"
#include "updater/test_certificates.hpp"
#include "updater/tls_test_server.hpp"
#include "updater/updater.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace plumwick::testing {

class RecordingInstaller final : public updater::Installer {
public:
    std::vector<std::vector<uint8_t>> installed;
    Status outcome = success();

    Status install(std::span<const uint8_t> package) override {
        installed.emplace_back(package.begin(), package.end());
        return outcome;
    }
};

class RecordingProgress final : public updater::DownloadProgress {
public:
    std::vector<std::string> events;
    void started(std::optional<uint64_t> length) override {
        events.push_back("started " + (length ? std::to_string(*length) : std::string("unknown")));
    }
    void chunk(size_t length) override { received += length; }
    void finished() override { events.push_back("finished after " + std::to_string(received)); }

private:
    size_t received = 0;
};

inline const std::string kEndpointPath = "/api/pet/update/linux/x86_64/0.8.6";

class UpdaterTest : public ::testing::Test {
protected:
    UpdaterTest() : server_(certificates().certificate(), certificates().key()) {}

    static const TestCertificates& certificates() { return TestCertificates::shared(); }
    // The key the updater trusts.
    static const MinisignKeyPair& keys() { return MinisignKeyPair::shared(); }

    updater::Updater& updater() {
        if (!updater_) {
            auto key = updater::MinisignKey::from_base64_key_file(keys().public_key());
            updater::UpdaterConfig config{server_.url("/api/pet/update/{{target}}/{{arch}}/{{current_version}}"),
                                          key.value(), {"linux", "x86_64", "0.8.6", "tgz"}};
            updater_ = std::make_unique<updater::Updater>(std::move(config), http_, installer_, app_);
        }
        return *updater_;
    }

    void serve_manifest(const Json& manifest) { server_.route(kEndpointPath, {200, manifest.dump()}); }

    // A manifest offering `version` with the package at `/package` signed by the test key.
    Json offer(const std::string& version, const std::string& package) {
        server_.route("/package", {200, package});
        return {{"version", version}, {"url", server_.url("/package")}, {"signature", keys().sign(package)}};
    }

    TlsTestServer server_;
    linux_shell::CurlHttpClient http_{certificates().authority().string()};
    RecordingInstaller installer_;
    FakeApplication app_;
    std::unique_ptr<updater::Updater> updater_;
};

} // namespace plumwick::testing
