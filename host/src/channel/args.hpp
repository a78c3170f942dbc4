#pragma once

#include "core/json.hpp"
#include "core/result.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace plumwick::args {

// Decoders for one named argument of a call. A missing key, null, a string,
// a fraction or a value out of range is an error that names the argument and
// the call; keys nobody asks for are ignored.
Result<int32_t> i32(const Json& args, std::string_view key, std::string_view call);
Result<uint32_t> u32(const Json& args, std::string_view key, std::string_view call);
Result<uint64_t> u64(const Json& args, std::string_view key, std::string_view call);
Result<bool> boolean(const Json& args, std::string_view key, std::string_view call);
Result<std::string> string(const Json& args, std::string_view key, std::string_view call);

} // namespace plumwick::args
