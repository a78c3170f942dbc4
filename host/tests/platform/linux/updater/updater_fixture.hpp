/*
 * Builds the fixture shared by the update tests. A `Updater` is created on first use from a URL
 * template, the trusted minisign public key and the platform facts linux, x86_64, 0.8.6 and tgz.
 * Tests route a manifest at the resulting endpoint, usually made by `offer`, and route the package
 * it points to.
 */
#pragma once

// An updater wired to the real HTTP client and a test HTTPS server, with a
// fake installer.

#include "fakes/fake_application.hpp"
#include "fakes/fake_download_progress.hpp"
#include "fakes/fake_installer.hpp"
#include "platform/linux/updater/test_certificates.hpp"
#include "platform/linux/updater/tls_test_server.hpp"
#include "platform/linux/updater_http_curl.hpp"
#include "updater/minisign_tool.hpp"
#include "updater/updater.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace plumwick::testing {

// The template in `updater()` filled with target linux, arch x86_64 and version 0.8.6.
// `serve_manifest` routes exactly this path.
inline const std::string kEndpointPath = "/api/pet/update/linux/x86_64/0.8.6";

class UpdaterTest : public ::testing::Test {
protected:
    // The server presents the shared test certificate, which `http_` accepts because it trusts
    // that certificate's authority.
    UpdaterTest() : server_(certificates().certificate(), certificates().key()) {}

    static const TestCertificates& certificates() { return TestCertificates::shared(); }
    // The key the updater trusts.
    static const MinisignKeyPair& keys() { return MinisignKeyPair::shared(); }

    updater::Updater& updater() {
        // Created once and then reused, so every call in a test talks to the same updater and its
        // handles stay valid.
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
        // The signature covers exactly the bytes served at `/package`.
        return {{"version", version}, {"url", server_.url("/package")}, {"signature", keys().sign(package)}};
    }

    // The order of declaration matters. `updater_` is declared last, so it is destroyed first,
    // while the client, installer and application it was given still exist.
    TlsTestServer server_;
    linux_shell::CurlHttpClient http_{certificates().authority_pem()};
    FakeInstaller installer_;
    FakeApplication app_;
    std::unique_ptr<updater::Updater> updater_;
};

} // namespace plumwick::testing
