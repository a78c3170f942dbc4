/*
 * Tests WorkerThreadCalls, which runs each piece of work away from the calling thread and passes
 * its answer to the post function given to its constructor. TestLoop stands in for the main loop.
 * post queues tasks under a mutex and wakes any waiter. run waits up to ten seconds for a given
 * number of tasks, then runs them on the test's own thread. The tests show that work runs off the
 * caller's thread and answers come back in call order on the caller's thread. They also show that
 * an exception thrown by the work arrives as an error carrying the exception's message.
 */
#include "channel/worker_thread_calls.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace plumwick;

namespace {

// The main loop as the test sees it: tasks posted from the worker, run by the test's own thread.
class TestLoop {
public:
    // Called from the worker's thread, so the queue is guarded by the mutex and a waiting run is
    // woken.
    void post(std::function<void()> task) {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        posted_.notify_all();
    }

    // Waits until `count` tasks were posted, then runs them here.
    void run(std::size_t count) {
        std::vector<std::function<void()>> tasks;
        {
            std::unique_lock lock(mutex_);
            // The timeout makes a missing post fail the test instead of hanging it; on failure
            // ASSERT_TRUE returns from run without running anything.
            ASSERT_TRUE(posted_.wait_for(lock, std::chrono::seconds(10), [&] { return tasks_.size() >= count; }));
            // The tasks are swapped out under the lock and run after it is released, so a task
            // that posts again does not block on mutex_.
            tasks.swap(tasks_);
        }
        for (auto& task : tasks) task();
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::vector<std::function<void()>> tasks_;
};

} // namespace

TEST(WorkerThreadCalls, RunsCallsInOrderOffTheCallingThreadAndAnswersOnTheLoop) {
    TestLoop loop;
    // Every answer goes through the loop, so no reply runs until loop.run executes it on this
    // thread.
    WorkerThreadCalls calls([&loop](std::function<void()> task) { loop.post(std::move(task)); });
    const auto caller = std::this_thread::get_id();
    std::vector<std::thread::id> workers;
    std::vector<std::string> answers;
    for (int i = 0; i < 3; ++i) {
        calls.run(
            [&workers, i]() -> Result<Json> {
                workers.push_back(std::this_thread::get_id());
                return Json(i);
            },
            [&answers, caller](Result<Json> result) {
                EXPECT_EQ(std::this_thread::get_id(), caller);
                answers.push_back(result->dump());
            });
    }
    loop.run(3);
    // Answers "0", "1", "2" show that replies arrive in the order the calls were made.
    EXPECT_EQ(answers, (std::vector<std::string>{"0", "1", "2"}));
    ASSERT_EQ(workers.size(), 3u);
    // This only checks that each piece of work ran off the caller's thread, not that all three
    // shared one worker.
    for (auto worker : workers) EXPECT_NE(worker, caller);
}

TEST(WorkerThreadCalls, AWorkThatThrowsIsAnsweredWithAnError) {
    TestLoop loop;
    WorkerThreadCalls calls([&loop](std::function<void()> task) { loop.post(std::move(task)); });
    std::string answer;
    calls.run([]() -> Result<Json> { throw std::runtime_error("no bus"); },
              [&answer](Result<Json> result) { answer = result ? "value" : result.error().message; });
    loop.run(1);
    EXPECT_EQ(answer, "no bus");
}
