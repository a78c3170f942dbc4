/*
 * Tests the secret built-ins through a real CallRouter, so origin checks and argument checks apply
 * just as they do to page calls. The router has no commands and only the secret built-ins, backed
 * by a fake in-memory store. It has no background runner, so each call is answered before handle
 * returns. Calls default to the origin "main" with its flag set.
 */
#include "builtins/builtins.hpp"
#include "channel/call_router.hpp"
#include "fakes/fake_secret_store.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace plumwick {
namespace {

class SecretBuiltins : public ::testing::Test {
protected:
    testing::FakeSecretStore store;
    CallRouter router{HandlerTable{}, [this] {
                          HandlerTable table;
                          add_secret_builtins(table, store);
                          return table;
                      }()};
    const CallOrigin pet_page{"main", true};

    Result<Json> call(const std::string& name, const Json& args, const CallOrigin& origin) {
        // Wraps the call as builtin-kind JSON text, the same shape the page sends.
        return router.handle(origin, Json{{"kind", "builtin"}, {"name", name}, {"args", args}}.dump());
    }
    Result<Json> call(const std::string& name, const Json& args) { return call(name, args, pet_page); }
};

TEST_F(SecretBuiltins, GetSetRemoveRoundTrip) {
    // Reading an absent name answers null, not an error.
    EXPECT_EQ(call("secret:get", {{"name", "pet-auth-token"}}).value(), Json(nullptr));
    EXPECT_EQ(call("secret:set", {{"name", "pet-auth-token"}, {"value", "tok-1"}}).value(), Json(nullptr));
    EXPECT_EQ(call("secret:get", {{"name", "pet-auth-token"}}).value(), Json("tok-1"));
    EXPECT_EQ(call("secret:remove", {{"name", "pet-auth-token"}}).value(), Json(nullptr));
    // remove deletes the item from the store itself.
    EXPECT_TRUE(store.items.empty());
}

// A secret operation missing from the list would wait on the desktop's
// service on the main loop again.
TEST(SecretBuiltinNames, EveryOneRunsOffTheMainLoop) {
    testing::FakeSecretStore store;
    HandlerTable table;
    add_secret_builtins(table, store);
    std::set<std::string, std::less<>> names;
    for (const auto& entry : table) names.insert(entry.first);
    // The blocking list must equal the registered secret names exactly, so any new secret built-in
    // has to be added to that list as well.
    EXPECT_EQ(names, blocking_builtins());
}

TEST_F(SecretBuiltins, RefusedOutsideThePetWindowShowingThePage) {
    store.items["pet-auth-token"] = "tok-1";
    // Either a different window label or a cleared flag refuses both reading and removing, with
    // the operation named, and the stored value stays untouched.
    for (const CallOrigin& origin : {CallOrigin{"other", true}, CallOrigin{"main", false}}) {
        auto read = call("secret:get", {{"name", "pet-auth-token"}}, origin);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().message, "operation `secret:get` not allowed");
        EXPECT_FALSE(call("secret:remove", {{"name", "pet-auth-token"}}, origin));
    }
    EXPECT_EQ(store.items.at("pet-auth-token"), "tok-1");
}

TEST_F(SecretBuiltins, RefusesBadArgumentsWithoutEchoingTheValue) {
    // The cases are an empty name, a path-like name, an uppercase name, a name of 65 characters
    // and a numeric name; a missing name or value; and an empty value, a numeric value and a value
    // one byte past 16 KiB.
    const std::vector<Json> bad_calls = {
        {{"name", ""}, {"value", "tok-secret"}},
        {{"name", "../pet-auth-token"}, {"value", "tok-secret"}},
        {{"name", "PET-AUTH-TOKEN"}, {"value", "tok-secret"}},
        {{"name", std::string(65, 'a')}, {"value", "tok-secret"}},
        {{"name", 7}, {"value", "tok-secret"}},
        {{"value", "tok-secret"}},
        {{"name", "pet-auth-token"}},
        {{"name", "pet-auth-token"}, {"value", ""}},
        {{"name", "pet-auth-token"}, {"value", 42}},
        {{"name", "pet-auth-token"}, {"value", std::string(16 * 1024 + 1, 'x')}},
    };
    for (const Json& args : bad_calls) {
        auto stored = call("secret:set", args);
        ASSERT_FALSE(stored) << args.dump();
        // No refusal may quote the value it was given.
        EXPECT_EQ(stored.error().message.find("tok-secret"), std::string::npos) << stored.error().message;
    }
    EXPECT_TRUE(store.items.empty());
}

TEST_F(SecretBuiltins, PassesOnAnUnreachableStore) {
    // Every operation reports the same prefix followed by the fake store's reason.
    store.reachable = false;
    for (const char* name : {"secret:get", "secret:set", "secret:remove"}) {
        auto result = call(name, {{"name", "pet-auth-token"}, {"value", "tok-1"}});
        ASSERT_FALSE(result) << name;
        EXPECT_EQ(result.error().message, "secret store unavailable: no service");
    }
}

} // namespace
} // namespace plumwick
