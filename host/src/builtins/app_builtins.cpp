/*
 * Registers the two app operations, which ignore their arguments and answer with constant version
 * and identifier strings.
 */
#include "builtins/builtins.hpp"

#include "core/identity.hpp"

namespace plumwick {

void add_app_builtins(HandlerTable& table) {
    table["app:version"] = [](const Json&) -> Result<Json> { return Json(identity::kVersion); };
    table["app:identifier"] = [](const Json&) -> Result<Json> { return Json(identity::kIdentifier); };
}

} // namespace plumwick
