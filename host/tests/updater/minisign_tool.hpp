#pragma once

// Keys and signatures made by the minisign program, for tests.

#include "updater/temp_folder.hpp"

#include <sodium.h>

#include <string>

namespace plumwick::testing {

inline std::string base64(const std::string& bytes) {
    std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1); // the terminating zero
    return text;
}

enum class SignatureFormat { prehashed, legacy };

// A key pair without a password in its own temporary folder.
class MinisignKeyPair {
public:
    MinisignKeyPair() {
        run_tool("minisign -G -W -f -p '" + public_file().string() + "' -s '" + secret_file().string() + "'");
    }

    static const MinisignKeyPair& shared() {
        static const MinisignKeyPair keys;
        return keys;
    }

    // The base64 text of the public key file, as the build setting holds it.
    std::string public_key() const { return base64(read_file(public_file())); }

    // The base64 text of the signature file of `content`, as a manifest holds it.
    std::string sign(const std::string& content, SignatureFormat format = SignatureFormat::prehashed,
                     const std::string& trusted_comment = "timestamp:0\tfile:update") const {
        const auto data = folder_ / "signed";
        write_file(data, content);
        run_tool(std::string("minisign -S") + (format == SignatureFormat::legacy ? " -l" : "") + " -s '" +
                 secret_file().string() + "' -m '" + data.string() + "' -t '" + trusted_comment + "'");
        return base64(read_file(folder_ / "signed.minisig"));
    }

private:
    std::filesystem::path public_file() const { return folder_ / "key.pub"; }
    std::filesystem::path secret_file() const { return folder_ / "key.sec"; }

    TempFolder folder_;
};

} // namespace plumwick::testing
