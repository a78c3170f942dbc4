// Runs against a real Secret Service; started by run_secret_store_test.sh beside it.

#include "platform/linux/secret_store_linux.hpp"

#include <gtest/gtest.h>

namespace plumwick::linux_shell {
namespace {

// Needs a running Secret Service. It checks set, replace and remove by name, and that items
// persist in the service across store instances.
TEST(SecretServiceStore, StoresReplacesAndRemovesByName) {
    SecretServiceStore store;
    // Clearing first keeps an item left by an earlier run from affecting the test. Removing a
    // missing item succeeds, as the last check confirms.
    ASSERT_TRUE(store.remove("pet-auth-token"));

    auto missing = store.get("pet-auth-token");
    // A missing item is a successful read holding nullopt, not an error.
    ASSERT_TRUE(missing) << missing.error().message;
    EXPECT_EQ(*missing, std::nullopt);

    ASSERT_TRUE(store.set("pet-auth-token", "first"));
    // The second set replaces the first value. The non-ASCII text checks that UTF-8 round-trips.
    ASSERT_TRUE(store.set("pet-auth-token", "eyJhbGciOi.令牌.✓"));
    ASSERT_TRUE(store.set("pet-other", "unrelated"));

    // A second instance sees the same items: they live in the service, not the object.
    SecretServiceStore reopened;
    EXPECT_EQ(reopened.get("pet-auth-token").value(), "eyJhbGciOi.令牌.✓");
    EXPECT_EQ(reopened.get("pet-other").value(), "unrelated");

    ASSERT_TRUE(reopened.remove("pet-auth-token"));
    // A removal through one instance is visible through the other, and only the named item goes.
    EXPECT_EQ(store.get("pet-auth-token").value(), std::nullopt);
    EXPECT_EQ(store.get("pet-other").value(), "unrelated");
    EXPECT_TRUE(store.remove("pet-auth-token")) << "removing a missing item succeeds";
}

TEST(NoSecretService, EveryOperationFailsWithoutTheValue) {
    SecretServiceStore store;
    auto read = store.get("pet-auth-token");
    ASSERT_FALSE(read);
    // Without the service every call fails, and the read error must mention that the store is
    // unavailable.
    EXPECT_NE(read.error().message.find("secret store unavailable"), std::string::npos);

    Status stored = store.set("pet-auth-token", "tok-should-not-leak");
    ASSERT_FALSE(stored);
    // The failure text must not echo the secret that was being stored.
    EXPECT_EQ(stored.error().message.find("tok-should-not-leak"), std::string::npos);

    EXPECT_FALSE(store.remove("pet-auth-token"));
}

} // namespace
} // namespace plumwick::linux_shell
