#pragma once

#include "tray/tray.hpp"

#include <optional>

namespace plumwick::testing {

// Keeps the tray it was given, or fails with `failure`.
class FakeTrayHost final : public TrayHost {
public:
    std::optional<TrayDefinition> definition;
    std::optional<Error> failure;

    Status create(const TrayDefinition& d) override {
        if (failure) return *failure;
        definition = d;
        return success();
    }
};

} // namespace plumwick::testing
