/*
 * Checks MinisignKey against key pairs and signatures made by the minisign program through
 * MinisignKeyPair. Keys and signatures travel as the base64 text of the key file and of the
 * signature file. verify takes the file's bytes and such a signature and returns a Status whose
 * message says why it was refused. edited_signature lets a test change a real signature's decoded
 * text so each check can be reached.
 */
#include "updater/minisign.hpp"
#include "updater/minisign_tool.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace plumwick;
using namespace plumwick::updater;
using namespace plumwick::testing;

namespace {

// Views the string's characters as bytes without copying them; the view lives only as long as
// text.
std::span<const uint8_t> bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Decodes the base64 signature, lets `edit` change the signature file's text, encodes it again.
template <typename Edit>
std::string edited_signature(const std::string& signature, Edit edit) {
    // Decoded base64 is shorter than its text, so a buffer of the text's size holds it, and length
    // then gives the real size.
    std::string text(signature.size(), '\0');
    size_t length = 0;
    sodium_base642bin(reinterpret_cast<unsigned char*>(text.data()), text.size(), signature.data(), signature.size(),
                      nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL);
    text.resize(length);
    edit(text);
    return base64(text);
}

class Minisign : public ::testing::Test {
protected:
    // The pairs are made once per suite, because each one runs the minisign program, and they are
    // deleted when the suite ends.
    static void SetUpTestSuite() {
        keys_ = new MinisignKeyPair;
        other_keys_ = new MinisignKeyPair;
    }
    static void TearDownTestSuite() {
        delete keys_;
        delete other_keys_;
    }

    MinisignKey key() const {
        auto key = MinisignKey::from_base64_key_file(keys_->public_key());
        EXPECT_TRUE(key) << key.error().message;
        return key.value();
    }

    static inline MinisignKeyPair* keys_ = nullptr;
    static inline MinisignKeyPair* other_keys_ = nullptr;
    const std::string content_ = "update package\n";
};

// The base64 text of the whole public key file is 152 characters long.
TEST_F(Minisign, TheBuildSettingIsTheKeyFileIn152Characters) { EXPECT_EQ(keys_->public_key().size(), 152u); }

TEST_F(Minisign, AcceptsPrehashedAndLegacySignatures) {
    for (SignatureFormat format : {SignatureFormat::prehashed, SignatureFormat::legacy}) {
        Status verified = key().verify(bytes(content_), keys_->sign(content_, format));
        EXPECT_TRUE(verified) << verified.error().message;
    }
}

TEST_F(Minisign, RefusesATamperedFileInEitherFormat) {
    for (SignatureFormat format : {SignatureFormat::prehashed, SignatureFormat::legacy}) {
        Status verified = key().verify(bytes("update packagE\n"), keys_->sign(content_, format));
        ASSERT_FALSE(verified);
        EXPECT_EQ(verified.error().message, "the signature does not match the downloaded file");
    }
}

TEST_F(Minisign, RefusesASignatureFromAnotherKey) {
    Status verified = key().verify(bytes(content_), other_keys_->sign(content_));
    ASSERT_FALSE(verified);
    EXPECT_TRUE(verified.error().message.starts_with("the signature was made with another key")) << verified.error().message;
}

TEST_F(Minisign, RefusesAnAlteredTrustedComment) {
    // 11 is the length of timestamp:1, so only its digit changes while the signature bytes stay as
    // they were.
    std::string signature = edited_signature(keys_->sign(content_, SignatureFormat::prehashed, "timestamp:1"),
                                             [](std::string& text) { text.replace(text.find("timestamp:1"), 11, "timestamp:2"); });
    Status verified = key().verify(bytes(content_), signature);
    ASSERT_FALSE(verified);
    EXPECT_EQ(verified.error().message, "the signature's trusted comment has been altered");
}

TEST_F(Minisign, RefusesCorruptSignatures) {
    const std::string good = keys_->sign(content_);
    // Each of these must be refused: empty text, text that is not base64, a file with only its
    // comment line, a changed algorithm byte, four bytes inserted into the second line, a renamed
    // trusted comment line, and a truncated text.
    const std::string corrupt[] = {
        "",
        "not base64!",
        base64("untrusted comment: nothing else\n"),
        edited_signature(good, [](std::string& text) { text[text.find('\n') + 1] = 'X'; }), // algorithm
        edited_signature(good, [](std::string& text) { text.insert(text.find('\n') + 5, "AAAA"); }),
        edited_signature(good, [](std::string& text) { text.replace(text.find("trusted comment"), 7, "comment"); }),
        good.substr(0, good.size() - 8),
    };
    for (const std::string& signature : corrupt) EXPECT_FALSE(key().verify(bytes(content_), signature)) << signature;
}

TEST(MinisignKey, RefusesKeysThatAreNotMinisignPublicKeys) {
    // None of these is a full key file: each lacks a comment line, a key line, or key bytes of the
    // right length.
    const std::string keys[] = {
        "",
        "not base64!",
        base64("untrusted comment: only a comment\n"),
        base64("RWQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n"),
        base64("untrusted comment: minisign public key\nRWQAAAA=\n"),
    };
    for (const std::string& key : keys) EXPECT_FALSE(MinisignKey::from_base64_key_file(key)) << key;
}

} // namespace
