// minisign verification. Two kinds of input, told by the first byte:
//  - even: raw key text, signature text and message, split at the first two
//    NUL bytes: no crash, leak or undefined behaviour;
//  - odd: edits to a valid triple made by Debian's minisign (the second byte
//    picks the prehashed or the legacy signature), each edit three bytes
//    (field, offset, xor mask): the triple verifies exactly when no signed
//    field changed and the key ids of key and signature still agree.

#include "minisign_triples.hpp"
#include "updater/minisign.hpp"

#include <sodium.h>

#include <array>
#include <cstdlib>
#include <string>

using namespace plumwick;
using namespace plumwick::fuzzing;

namespace {

std::string base64(std::string_view bytes) {
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.pop_back(); // the terminating NUL
    return out;
}

bool verifies(std::string_view key_file, std::string_view signature_file, std::string_view message) {
    auto key = updater::MinisignKey::from_base64_key_file(base64(key_file));
    if (!key) return false;
    return key->verify({reinterpret_cast<const uint8_t*>(message.data()), message.size()}, base64(signature_file)).ok();
}

void raw(std::string_view input) {
    const size_t first = input.find('\0');
    const size_t second = first == std::string_view::npos ? first : input.find('\0', first + 1);
    if (second == std::string_view::npos) return;
    auto key = updater::MinisignKey::from_base64_key_file(input.substr(0, first));
    if (!key) return;
    const std::string_view message = input.substr(second + 1);
    (void)key->verify({reinterpret_cast<const uint8_t*>(message.data()), message.size()},
                      input.substr(first + 1, second - first - 1));
}

enum Field { key_id, public_key, algorithm, signature_key_id, signature, trusted_comment, global_signature, message,
             untrusted_comment, kFields };

void edited(const uint8_t* edits, size_t size, const SignatureFields& valid) {
    std::array<std::string, kFields> fields{std::string(kKeyId), std::string(kPublicKey), std::string(valid.algorithm),
                                            std::string(valid.key_id), std::string(valid.signature),
                                            std::string(valid.trusted_comment), std::string(valid.global_signature),
                                            std::string(kMessage), "signature from minisign secret key"};
    const auto original = fields;
    for (size_t i = 0; i + 3 <= size; i += 3) {
        std::string& field = fields[edits[i] % kFields];
        if (field.empty()) continue;
        field[edits[i + 1] % field.size()] ^= static_cast<char>(edits[i + 2]);
    }
    // The key id is a label, not signed: the same new id in the key and the
    // signature names the same key. Ids that differ, or any signed field
    // changed, must fail.
    bool changed = fields[key_id] != fields[signature_key_id];
    for (int f : {public_key, algorithm, signature, trusted_comment, global_signature, message})
        changed |= fields[f] != original[f];

    const std::string key_file = "untrusted comment: minisign public key\n" +
                                 base64("Ed" + fields[key_id] + fields[public_key]) + "\n";
    // A line break in the untrusted comment would move the lines below it:
    // that changes the file's structure, not only the comment.
    if (fields[untrusted_comment].find_first_of("\r\n") != std::string::npos) return;
    const std::string signature_file = "untrusted comment: " + fields[untrusted_comment] + "\n" +
                                       base64(fields[algorithm] + fields[signature_key_id] + fields[signature]) + "\n" +
                                       "trusted comment: " + fields[trusted_comment] + "\n" +
                                       base64(fields[global_signature]) + "\n";
    if (verifies(key_file, signature_file, fields[message]) == changed) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    if (data[0] % 2 == 0)
        raw({reinterpret_cast<const char*>(data + 1), size - 1});
    else
        edited(data + 2, size - 2, data[1] % 2 ? kLegacy : kPrehashed);
    return 0;
}
