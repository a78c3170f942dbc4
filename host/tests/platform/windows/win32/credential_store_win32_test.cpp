/*
 * Walks one CredentialStore entry through remove, get, set, replace and remove again. get succeeds
 * with an empty optional when nothing is stored, and removing a missing name also succeeds.
 */
#include "platform/windows/credential_store_win32.hpp"

#include <gtest/gtest.h>

using namespace plumwick::windows_shell;

TEST(CredentialStore, KeepsReplacesAndRemovesAText) {
    CredentialStore store;
    const std::string name = "test-token";
    ASSERT_TRUE(store.remove(name));
    auto missing = store.get(name);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->has_value());

    // Mixes ASCII, CJK characters and an emoji so the check covers non-ASCII text coming back
    // unchanged.
    const std::string token = "eyJhbGciOi.\u4ee4\u724c.\U0001F511";
    ASSERT_TRUE(store.set(name, token));
    auto stored = store.get(name);
    ASSERT_TRUE(stored && stored->has_value());
    EXPECT_EQ(**stored, token);

    ASSERT_TRUE(store.set(name, "second"));
    EXPECT_EQ(store.get(name)->value_or(""), "second");

    ASSERT_TRUE(store.remove(name));
    EXPECT_FALSE(store.get(name)->has_value());
    EXPECT_TRUE(store.remove(name)) << "removing nothing succeeds";
}
