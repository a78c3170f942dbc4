// An update endpoint's status and body through the update check. Besides no
// crash, leak or undefined behaviour: an accepted offer is above the running
// 0.8.6, its download address is https and its signature is not empty.
// Input: two bytes of HTTP status, then the body.

#include "fakes/fake_application.hpp"
#include "fakes/fake_http_client.hpp"
#include "updater/installer.hpp"
#include "updater/endpoint.hpp"
#include "updater/semver.hpp"
#include "updater/updater.hpp"

#include <cstdlib>

using namespace plumwick;

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

// Any valid minisign public key will do: the check never verifies.
constexpr std::string_view kPublicKey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgMkNFNDg4NzBGMzI0MjNENwpSV1RYSXlUemNJamtMT2NsTmhWYmVJVDRvbDIxamZNbWZLZVRPbkhXV0MxTVl5NVNZZ2tWUmFDNQo=";
// The check installs nothing.
class NoInstaller final : public updater::Installer {
public:
    Result<std::filesystem::path> new_package_file() override { std::abort(); }
    Status install(const std::filesystem::path&, const updater::SemVer&) override { std::abort(); }
};

const std::string kEndpoint = "https://pm.example/api/pet/update/linux/x86_64/0.8.6";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static const auto key = updater::MinisignKey::from_base64_key_file(kPublicKey).value();
    static const auto running = updater::SemVer::parse("0.8.6").value();

    testing::FakeApplication app;
    testing::FakeHttpClient http;
    NoInstaller installer;
    http.answers[kEndpoint] = {long(data[0]) | long(data[1]) << 8, {data + 2, data + size}};
    updater::Updater updater({"https://pm.example/api/pet/update/{{target}}/{{arch}}/{{current_version}}", key,
                              {"linux", "x86_64", "0.8.6", "tgz"}},
                             http, installer, app);
    const Result<Json> handle = updater.check();
    if (!handle || handle->is_null()) return 0;

    const Json& manifest = (*handle)["rawJson"];
    require(updater::SemVer::parse((*handle)["version"].get<std::string>()).value() > running);
    const Json& entry = manifest.contains("platforms") && manifest["platforms"].is_object()
                            ? (manifest["platforms"].contains("linux-x86_64-tgz") ? manifest["platforms"]["linux-x86_64-tgz"]
                                                                                  : manifest["platforms"]["linux-x86_64"])
                            : manifest;
    require(updater::is_https_url(entry["url"].get<std::string>()));
    require(!entry["signature"].get<std::string>().empty());
    (void)Json(*handle).dump();
    return 0;
}
