#pragma once

#include "core/result.hpp"

#include <filesystem>
#include <memory>

namespace plumwick::linux_shell {

// A program waiting to start once this process has ended.
class PendingStart {
public:
    virtual ~PendingStart() = default;
    // The program will not start after all.
    virtual void cancel() = 0;
};

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Arranges for `program` to start, without arguments, in its own session
    // once this process has ended (so the new version never meets the old
    // one's window, tray icon or shortcut).
    virtual Result<std::unique_ptr<PendingStart>> start_after_exit(const std::filesystem::path& program) = 0;
};

// Forks a waiting process that holds the read end of a pipe: at end of file
// (this process is gone) it runs the program; a byte written by `cancel`
// makes it leave without doing so.
class ForkingProgramStarter final : public ProgramStarter {
public:
    Result<std::unique_ptr<PendingStart>> start_after_exit(const std::filesystem::path& program) override;
};

} // namespace plumwick::linux_shell
