/*
 * Registers built-ins that read, write and remove named secrets in a SecretStore. Each handler
 * first checks the name through secret_name, so a bad name never reaches the store. It then
 * forwards the store's error or answers a value: get answers the stored text, or null when nothing
 * is stored, and the others answer null. blocking_builtins lists the same three operation names.
 */
#include "builtins/builtins.hpp"

#include "channel/args.hpp"
#include "secrets/secret_store.hpp"

#include <algorithm>

namespace plumwick {

namespace {

// Both limits count the chars of the std::string, so a value may hold up to 16 * 1024 = 16384 of
// them.
constexpr std::size_t kMaxNameLength = 64;
constexpr std::size_t kMaxValueLength = 16 * 1024;

// Names are short keys chosen by the page (`pet-auth-token`), never paths or patterns.
bool is_secret_name(std::string_view name) {
    return !name.empty() && name.size() <= kMaxNameLength && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
           });
}

// A failed character check names the call but not the rejected text. For example `Pet` fails on
// its capital letter and `a/b` on the slash.
Result<std::string> secret_name(const Json& a, std::string_view call) {
    auto name = args::string(a, "name", call);
    if (!name) return name.error();
    if (!is_secret_name(*name)) return Error{"invalid args `name` for command `" + std::string(call) + "`: not a secret name"};
    return name;
}

} // namespace

// Its type matches OffLoopCalls::builtins, the names CallRouter may hand to a BackgroundCalls
// runner.
std::set<std::string, std::less<>> blocking_builtins() { return {"secret:get", "secret:set", "secret:remove"}; }

void add_secret_builtins(HandlerTable& table, SecretStore& store) {
    table["secret:get"] = [&store](const Json& a) -> Result<Json> {
        auto name = secret_name(a, "secret:get");
        if (!name) return name.error();
        auto value = store.get(*name);
        if (!value) return value.error();
        // The store's result holds an optional, so an absent secret answers null rather than an
        // error.
        return *value ? Json(**value) : Json(nullptr);
    };
    table["secret:set"] = [&store](const Json& a) -> Result<Json> {
        auto name = secret_name(a, "secret:set");
        if (!name) return name.error();
        // Checked by hand so that a rejected value is never echoed back.
        const auto value = a.find("value");
        if (value == a.end() || !value->is_string() || value->get_ref<const std::string&>().empty() ||
            value->get_ref<const std::string&>().size() > kMaxValueLength)
            return Error{"invalid args `value` for command `secret:set`: expected a non-empty text of at most 16 KiB"};
        if (Status stored = store.set(*name, value->get_ref<const std::string&>()); !stored) return stored.error();
        return Json(nullptr);
    };
    table["secret:remove"] = [&store](const Json& a) -> Result<Json> {
        auto name = secret_name(a, "secret:remove");
        if (!name) return name.error();
        if (Status removed = store.remove(*name); !removed) return removed.error();
        return Json(nullptr);
    };
}

} // namespace plumwick
