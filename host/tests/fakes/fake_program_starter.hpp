#pragma once

#include "platform/linux/updater_start_after_exit_linux.hpp"

#include <filesystem>
#include <memory>
#include <optional>

namespace plumwick::testing {

// Remembers which program it was asked to start and whether that start was
// called off; starts nothing.
class FakeProgramStarter final : public linux_shell::ProgramStarter {
public:
    std::optional<std::filesystem::path> program;
    bool cancelled = false;

    Result<std::unique_ptr<linux_shell::PendingStart>> start_after_exit(const std::filesystem::path& path) override {
        program = path;
        return std::unique_ptr<linux_shell::PendingStart>(std::make_unique<Pending>(*this));
    }

private:
    struct Pending final : linux_shell::PendingStart {
        explicit Pending(FakeProgramStarter& owner) : owner(owner) {}
        void cancel() override { owner.cancelled = true; }
        FakeProgramStarter& owner;
    };
};

} // namespace plumwick::testing
