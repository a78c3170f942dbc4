#include "platform/linux/updater_start_after_exit_linux.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace plumwick::linux_shell {

namespace {

class PipePendingStart final : public PendingStart {
public:
    explicit PipePendingStart(int write_end) : write_end_(write_end) {}
    // Keeping the write end open until this process ends is what holds the
    // waiter back, so it is not closed here; it is close-on-exec.
    ~PipePendingStart() override = default;

    void cancel() override {
        if (write_end_ < 0) return;
        (void)!write(write_end_, "x", 1);
        close(write_end_);
        write_end_ = -1;
    }

private:
    int write_end_;
};

// Runs in the forked child of a threaded process: async-signal-safe calls only.
[[noreturn]] void wait_then_exec(int read_end, int write_end, const char* program) {
    close(write_end);
    setsid();
    // The intermediate child exits at once, so the waiter is nobody's child
    // to reap but init's.
    if (fork() != 0) _exit(0);
    // The new version inherits nothing of this process but its standard streams.
    if (read_end != 3) {
        dup2(read_end, 3);
        read_end = 3;
    }
    close_range(4, ~0U, 0);
    char byte;
    ssize_t n;
    while ((n = read(read_end, &byte, 1)) < 0 && errno == EINTR) {
    }
    if (n != 0) _exit(0); // cancelled
    close(read_end);
    char* const argv[] = {const_cast<char*>(program), nullptr};
    execv(program, argv);
    _exit(127);
}

} // namespace

Result<std::unique_ptr<PendingStart>> ForkingProgramStarter::start_after_exit(const std::filesystem::path& program) {
    if (access(program.c_str(), X_OK) != 0)
        return Error{"cannot start " + program.string() + ": " + std::strerror(errno)};
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return Error{std::string("cannot start the new version: ") + std::strerror(errno)};
    const std::string path = program.string();
    pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return Error{std::string("cannot start the new version: ") + std::strerror(errno)};
    }
    if (child == 0) wait_then_exec(ends[0], ends[1], path.c_str());
    close(ends[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return std::unique_ptr<PendingStart>(std::make_unique<PipePendingStart>(ends[1]));
}

} // namespace plumwick::linux_shell
