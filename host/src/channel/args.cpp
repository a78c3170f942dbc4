/*
 * Decodes typed arguments from a call's JSON object. Every decoder finds its key through find,
 * which treats a non-object argument value like a missing key. The integer decoders go through
 * integer, which widens any JSON integer to int64_t plus an overflow flag, and ranged then checks
 * the bounds of the target type. Errors come from invalid in one shared format that names the
 * argument, the call and the reason, and most include the offending value's JSON text.
 */
#include "channel/args.hpp"

#include <limits>

namespace plumwick::args {

namespace {

Error invalid(std::string_view key, std::string_view call, std::string_view reason) {
    return Error{"invalid args `" + std::string(key) + "` for command `" + std::string(call) + "`: " +
                 std::string(reason)};
}

const Json* find(const Json& args, std::string_view key) {
    if (!args.is_object()) return nullptr;
    auto it = args.find(key);
    return it == args.end() ? nullptr : &*it;
}

// Any JSON integer as a wide signed value plus a flag for values above INT64_MAX.
struct Integer {
    int64_t value = 0;
    bool above_int64 = false;
};

// Floats, strings, booleans and null all fail as "expected an integer", and 1.0 counts as a float.
// An unsigned value such as 9223372036854775808 (INT64_MAX + 1) sets the flag instead of wrapping
// to a negative number.
Result<Integer> integer(const Json& args, std::string_view key, std::string_view call) {
    const Json* value = find(args, key);
    if (!value) return invalid(key, call, "missing required key");
    if (value->is_number_unsigned()) {
        auto u = value->get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return Integer{0, true};
        return Integer{static_cast<int64_t>(u), false};
    }
    if (value->is_number_integer()) return Integer{value->get<int64_t>(), false};
    return invalid(key, call, "expected an integer, got " + value->dump());
}

template <typename T>
Result<T> ranged(const Json& args, std::string_view key, std::string_view call) {
    auto n = integer(args, key, call);
    if (!n) return n.error();
    // Bounds are compared in int64_t. For i32, 3000000000 fails the max test; for u32, -1 fails
    // the min test of 0.
    if (n->above_int64 || n->value < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        n->value > static_cast<int64_t>(std::numeric_limits<T>::max()))
        return invalid(key, call, "integer out of range: " + find(args, key)->dump());
    return static_cast<T>(n->value);
}

} // namespace

Result<int32_t> i32(const Json& args, std::string_view key, std::string_view call) {
    return ranged<int32_t>(args, key, call);
}

Result<uint32_t> u32(const Json& args, std::string_view key, std::string_view call) {
    return ranged<uint32_t>(args, key, call);
}

// Unsigned JSON values take the first path, so values above INT64_MAX, up to UINT64_MAX, pass.
// Whatever remains is accepted only when non-negative; for example, -5 fails as out of range.
Result<uint64_t> u64(const Json& args, std::string_view key, std::string_view call) {
    const Json* value = find(args, key);
    if (value && value->is_number_unsigned()) return value->get<uint64_t>();
    auto n = integer(args, key, call);
    if (!n) return n.error();
    if (!n->above_int64 && n->value >= 0) return static_cast<uint64_t>(n->value);
    return invalid(key, call, "integer out of range: " + value->dump());
}

Result<bool> boolean(const Json& args, std::string_view key, std::string_view call) {
    const Json* value = find(args, key);
    if (!value) return invalid(key, call, "missing required key");
    if (!value->is_boolean()) return invalid(key, call, "expected a boolean, got " + value->dump());
    return value->get<bool>();
}

Result<std::string> string(const Json& args, std::string_view key, std::string_view call) {
    const Json* value = find(args, key);
    if (!value) return invalid(key, call, "missing required key");
    if (!value->is_string()) return invalid(key, call, "expected a string, got " + value->dump());
    return value->get<std::string>();
}

} // namespace plumwick::args
