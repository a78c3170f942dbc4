/*
 * Verifies minisign Ed25519 signatures with libsodium. A public key file and a signature file each
 * arrive as base64 of the whole file; the file is decoded, split into lines, and its key or
 * signature line is decoded again. signature_for_this_key parses the signature file and refuses
 * one made with another key id. verify and verify_file then give check either the data itself
 * (legacy `Ed`) or its BLAKE2b-512 digest (prehashed `ED`). check confirms both the signature and
 * the global signature over the trusted comment.
 */
#include "updater/minisign.hpp"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace plumwick::updater {

namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment:";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

bool sodium_ready() {
    // A function-local static, so sodium_init runs once on first use and every later call reuses
    // its outcome.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

Result<std::vector<uint8_t>> base64_decode(std::string_view text, std::string_view what) {
    // libsodium takes no null buffers, which an empty text would give.
    if (text.empty()) return Error{std::string(what) + " is empty"};
    // Decoded base64 is never longer than its text, so the text's size is enough room.
    std::vector<uint8_t> bytes(text.size());
    size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), " \r\n\t", &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return Error{std::string(what) + " is not valid base64"};
    bytes.resize(length);
    return bytes;
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Strips the carriage return of a CRLF line end; a text ending in a newline gives no empty
        // last line because the loop stops when nothing remains.
        if (line.ends_with('\r')) line.remove_suffix(1);
        out.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

std::string_view as_text(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string hex_id(const MinisignKey::KeyId& id) {
    // Written the way minisign prints it: the little-endian 64-bit number.
    std::string text;
    char digits[3];
    // The bytes are printed last to first, so id bytes 01 02 … 08 give `0807060504030201`.
    for (auto it = id.rbegin(); it != id.rend(); ++it) {
        std::snprintf(digits, sizeof digits, "%02X", *it);
        text += digits;
    }
    return text;
}

// The parts of a signature file.
struct ParsedSignature {
    bool prehashed = false;
    MinisignKey::KeyId key_id{};
    std::array<uint8_t, crypto_sign_BYTES> signature{};
    std::string trusted_comment;
    std::array<uint8_t, crypto_sign_BYTES> global_signature{};
};

Result<ParsedSignature> parse_signature(std::string_view file) {
    auto text = lines(file);
    if (text.size() < 4 || !text[0].starts_with(kUntrustedPrefix) || !text[2].starts_with(kTrustedPrefix))
        return Error{"the signature is not a minisign signature file"};
    auto line = base64_decode(text[1], "the signature line");
    if (!line) return line.error();
    // The signature line holds 2 algorithm bytes, 8 key id bytes and the 64-byte signature, 74
    // bytes in all.
    if (line->size() != 2 + 8 + crypto_sign_BYTES) return Error{"the signature line has the wrong length"};
    ParsedSignature sig;
    if (line->at(0) == 'E' && line->at(1) == 'd') {
        sig.prehashed = false;
    } else if (line->at(0) == 'E' && line->at(1) == 'D') {
        sig.prehashed = true;
    } else {
        return Error{"the signature uses an unsupported algorithm"};
    }
    std::copy_n(line->begin() + 2, 8, sig.key_id.begin());
    std::copy_n(line->begin() + 10, crypto_sign_BYTES, sig.signature.begin());
    // The trusted comment is kept as the text after the prefix, because the global signature
    // covers it byte for byte.
    sig.trusted_comment = text[2].substr(kTrustedPrefix.size());
    auto global = base64_decode(text[3], "the global signature");
    if (!global) return global.error();
    if (global->size() != crypto_sign_BYTES) return Error{"the global signature has the wrong length"};
    std::copy(global->begin(), global->end(), sig.global_signature.begin());
    return sig;
}

} // namespace

Result<MinisignKey> MinisignKey::from_base64_key_file(std::string_view base64) {
    if (!sodium_ready()) return Error{"the cryptography library could not start"};
    auto file = base64_decode(base64, "the public key");
    if (!file) return file.error();
    auto text = lines(as_text(*file));
    if (text.size() < 2 || !text[0].starts_with(kUntrustedPrefix))
        return Error{"the public key is not a minisign public key file"};
    auto key = base64_decode(text[1], "the public key line");
    if (!key) return key.error();
    // A key line holds the 2 algorithm bytes `Ed`, 8 key id bytes and a 32-byte Ed25519 public
    // key, 42 bytes in all.
    if (key->size() != 2 + 8 + 32 || key->at(0) != 'E' || key->at(1) != 'd')
        return Error{"the public key is not a minisign Ed25519 key"};
    MinisignKey result;
    std::copy_n(key->begin() + 2, 8, result.id_.begin());
    std::copy_n(key->begin() + 10, 32, result.public_key_.begin());
    return result;
}

struct MinisignKey::Signature : ParsedSignature {};

Result<MinisignKey::Signature> MinisignKey::signature_for_this_key(std::string_view signature_base64) const {
    if (!sodium_ready()) return Error{"the cryptography library could not start"};
    auto file = base64_decode(signature_base64, "the signature");
    if (!file) return file.error();
    auto sig = parse_signature(as_text(*file));
    if (!sig) return sig.error();
    // A mismatched id is reported with both ids in minisign's notation, before any cryptographic
    // check.
    if (sig->key_id != id_)
        return Error{"the signature was made with another key (key id " + hex_id(sig->key_id) + ", expected " +
                     hex_id(id_) + ")"};
    return Signature{std::move(*sig)};
}

// `message`: the signed data itself, or its BLAKE2b-512 digest for a prehashed signature.
Status MinisignKey::check(const Signature& sig, std::span<const uint8_t> message) const {
    if (crypto_sign_verify_detached(sig.signature.data(), message.data(), message.size(), public_key_.data()) != 0)
        return Error{"the signature does not match the downloaded file"};

    // The global signature covers the 64 signature bytes followed by the trusted comment, so
    // changing either one fails here.
    std::vector<uint8_t> global(sig.signature.begin(), sig.signature.end());
    global.insert(global.end(), sig.trusted_comment.begin(), sig.trusted_comment.end());
    if (crypto_sign_verify_detached(sig.global_signature.data(), global.data(), global.size(), public_key_.data()) !=
        0)
        return Error{"the signature's trusted comment has been altered"};
    return success();
}

Status MinisignKey::verify(std::span<const uint8_t> data, std::string_view signature_base64) const {
    auto sig = signature_for_this_key(signature_base64);
    if (!sig) return sig.error();
    if (!sig->prehashed) return check(*sig, data);
    // crypto_generichash_BYTES_MAX is 64, which gives the unkeyed BLAKE2b-512 digest that a
    // prehashed signature covers.
    std::array<uint8_t, crypto_generichash_BYTES_MAX> digest{};
    crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
    return check(*sig, digest);
}

Status MinisignKey::verify_file(const std::filesystem::path& path, std::string_view signature_base64) const {
    auto sig = signature_for_this_key(signature_base64);
    if (!sig) return sig.error();
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{"cannot read the download " + path.string()};
    // Reads 64 KiB pieces; gcount gives the byte count of the last, short read.
    std::vector<uint8_t> piece(1 << 16);
    auto read_piece = [&] {
        in.read(reinterpret_cast<char*>(piece.data()), static_cast<std::streamsize>(piece.size()));
        return static_cast<size_t>(in.gcount());
    };
    if (!sig->prehashed) {
        // A legacy signature covers the data itself, so it is read whole; the
        // download's size limit bounds it.
        std::vector<uint8_t> data;
        for (size_t n; (n = read_piece()) > 0;) data.insert(data.end(), piece.begin(), piece.begin() + long(n));
        // End of file also sets failbit, so only badbit marks a read error.
        if (in.bad()) return Error{"cannot read the download " + path.string()};
        return check(*sig, data);
    }
    crypto_generichash_state state;
    std::array<uint8_t, crypto_generichash_BYTES_MAX> digest{};
    // Uses the same 64-byte output length as verify's one-shot hash, so both give the same digest
    // for the same data.
    crypto_generichash_init(&state, nullptr, 0, digest.size());
    for (size_t n; (n = read_piece()) > 0;) crypto_generichash_update(&state, piece.data(), n);
    if (in.bad()) return Error{"cannot read the download " + path.string()};
    crypto_generichash_final(&state, digest.data(), digest.size());
    return check(*sig, digest);
}

} // namespace plumwick::updater
