#pragma once

#include <string>
#include <utility>
#include <variant>

namespace plumwick {

// The error side of a fallible call: a text meant for a person or the page.
struct Error {
    std::string message;
};

// A value or an error. Fallible calls return this instead of throwing.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const { return std::get<1>(state_); }

    T value_or(T fallback) const { return ok() ? value() : std::move(fallback); }

private:
    std::variant<T, Error> state_;
};

struct Unit {};

// Success or an error, for calls with nothing to return.
using Status = Result<Unit>;

inline Status success() { return Unit{}; }

} // namespace plumwick
