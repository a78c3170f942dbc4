/*
 * Keeps named secrets in the session's Secret Service through libsecret's blocking password calls.
 * get, set and remove all use one schema, named after the application identifier plus
 * ".Credential", whose single string attribute "name" holds the item's name. Every failure becomes
 * an Error through unavailable.
 */
#include "platform/linux/secret_store_linux.hpp"

#include "core/identity.hpp"

#include <libsecret/secret.h>

#include <memory>
#include <string>

namespace plumwick::linux_shell {

namespace {

const SecretSchema* schema() {
    // Built once on first use and kept for the process's lifetime; function-local static
    // initialisation runs only once even across threads.
    static const SecretSchema* const instance =
        secret_schema_new((std::string(identity::kIdentifier) + ".Credential").c_str(), SECRET_SCHEMA_NONE, "name",
                          SECRET_SCHEMA_ATTRIBUTE_STRING, nullptr);
    return instance;
}

// Takes ownership of a GError and turns it into the host's error; only the
// service's message goes in, never a value.
Error unavailable(GError* error) {
    std::string message = "secret store unavailable";
    if (error) {
        message += ": ";
        message += error->message;
        g_error_free(error);
    }
    return Error{message};
}

// Deleter for the looked-up text, so it is released with secret_password_free on every return
// path.
struct SecretTextFree {
    void operator()(gchar* text) const { secret_password_free(text); }
};

} // namespace

Result<std::optional<std::string>> SecretServiceStore::get(std::string_view name) {
    GError* error = nullptr;
    const std::string key(name);
    std::unique_ptr<gchar, SecretTextFree> value(
        secret_password_lookup_sync(schema(), nullptr, &error, "name", key.c_str(), nullptr));
    // A missing item is not a failure: no error and a null value give an empty optional.
    if (error) return unavailable(error);
    if (!value) return std::optional<std::string>{};
    return std::optional<std::string>{std::string(value.get())};
}

Status SecretServiceStore::set(std::string_view name, std::string_view value) {
    GError* error = nullptr;
    const std::string key(name);
    // The label is the text a keyring viewer shows for the item, e.g. the product name, a colon,
    // then the key.
    const std::string label = std::string(identity::kProductName) + ": " + key;
    const std::string text(value);
    const gboolean stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), text.c_str(),
                                                       nullptr, &error, "name", key.c_str(), nullptr);
    // The store can also fail without setting a GError; unavailable then receives null and gives
    // the bare message.
    if (error || !stored) return unavailable(error);
    return success();
}

Status SecretServiceStore::remove(std::string_view name) {
    GError* error = nullptr;
    const std::string key(name);
    // Only a GError counts as failure; the call's return value is ignored, so removing a name with
    // no item still succeeds.
    secret_password_clear_sync(schema(), nullptr, &error, "name", key.c_str(), nullptr);
    if (error) return unavailable(error);
    return success();
}

} // namespace plumwick::linux_shell
