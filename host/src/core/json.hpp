#pragma once

#include <nlohmann/json.hpp>

namespace plumwick {

// Objects keep their keys in insertion order: every reply lists its keys in a fixed order.
using Json = nlohmann::ordered_json;

} // namespace plumwick
