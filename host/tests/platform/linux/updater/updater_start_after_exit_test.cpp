#include "platform/linux/updater_start_after_exit_linux.hpp"
#include "updater/temp_folder.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using namespace plumwick;
using namespace plumwick::testing;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

bool appears_within(const fs::path& path, std::chrono::milliseconds limit) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(20ms))
        if (fs::exists(path)) return true;
    return fs::exists(path);
}

} // namespace

class StartAfterExit : public ::testing::Test {
protected:
    StartAfterExit() {
        // The "new version": notes that it ran and whether the old process had reached its end. It
        // cannot ask the kernel: a process closes its files, which releases the waiter, a moment
        // before it turns into a zombie, and that moment is long on a loaded machine.
        write_file(program_, "#!/bin/sh\nif [ -e '" + ending_.string() + "' ]; then echo after; else echo early; fi > '" +
                                 marker_.string() + "'\n");
        fs::permissions(program_, fs::perms(0755));
    }

    // Runs `body` in a child process standing for the running program, which
    // stays a while after arranging the start and then ends with code 0.
    int run_old_program(void (*body)(const fs::path&)) {
        pid_t child = fork();
        if (child == 0) {
            body(program_);
            std::this_thread::sleep_for(300ms);
            write_file(ending_, "");
            _exit(0);
        }
        std::this_thread::sleep_for(100ms);
        started_early_ = fs::exists(marker_);
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    TempFolder folder_;
    fs::path program_ = folder_ / "bin/plumwick-pet";
    fs::path marker_ = folder_ / "started";
    fs::path ending_ = folder_ / "old-program-ending";
    bool started_early_ = false;
};

TEST_F(StartAfterExit, StartsTheProgramOnlyOnceThisProcessHasEnded) {
    int status = run_old_program([](const fs::path& program) {
        linux_shell::ForkingProgramStarter starter;
        if (!starter.start_after_exit(program)) _exit(3);
    });
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(started_early_);
    ASSERT_TRUE(appears_within(marker_, 5s));
    // The marker may be there before the script has written to it.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(read_file(marker_), "after\n");
}

TEST_F(StartAfterExit, ACancelledStartNeverRuns) {
    int status = run_old_program([](const fs::path& program) {
        linux_shell::ForkingProgramStarter starter;
        auto pending = starter.start_after_exit(program);
        if (!pending) _exit(3);
        (*pending)->cancel();
    });
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(appears_within(marker_, 1s));
}

TEST_F(StartAfterExit, AProgramThatCannotRunIsReportedAtOnce) {
    linux_shell::ForkingProgramStarter starter;
    fs::permissions(program_, fs::perms(0644));
    auto pending = starter.start_after_exit(program_);
    EXPECT_FALSE(pending);
    EXPECT_FALSE(starter.start_after_exit(folder_ / "missing"));
}
