/*
 * Fixed application names; the commands and the click-through step find the pet window by
 * kPetWindowLabel.
 */
#pragma once

#include "core/version.hpp"

#include <string_view>

namespace plumwick::identity {

inline constexpr std::string_view kIdentifier = "com.corvale.plumwick-pet";
inline constexpr std::string_view kProductName = "Plumwick Pet";
inline constexpr std::string_view kPetWindowLabel = "main";

} // namespace plumwick::identity
