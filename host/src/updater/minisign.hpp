#pragma once

#include "core/result.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace plumwick::updater {

// A minisign Ed25519 public key.
class MinisignKey {
public:
    using KeyId = std::array<uint8_t, 8>;

    // From the base64 text of a public key file (its comment line and its key line).
    static Result<MinisignKey> from_base64_key_file(std::string_view base64);

    const KeyId& id() const { return id_; }

    // Verifies `data` against the base64 text of a signature file. Accepts
    // legacy (`Ed`) and prehashed BLAKE2b-512 (`ED`) signatures; the key ids
    // must match and the global signature over the trusted comment must hold.
    Status verify(std::span<const uint8_t> data, std::string_view signature_base64) const;
    // The same for the file at `path`, read in pieces: a prehashed
    // signature's file is never held in memory whole.
    Status verify_file(const std::filesystem::path& path, std::string_view signature_base64) const;

private:
    struct Signature;
    Result<Signature> signature_for_this_key(std::string_view signature_base64) const;
    Status check(const Signature& signature, std::span<const uint8_t> message) const;

    KeyId id_{};
    std::array<uint8_t, 32> public_key_{};
};

} // namespace plumwick::updater
