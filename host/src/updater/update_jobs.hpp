#pragma once

#include "core/json.hpp"
#include "core/result.hpp"

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string_view>
#include <thread>

namespace plumwick {
class Application;
}

namespace plumwick::updater {

// The events that carry updater answers and download progress to the page.
inline constexpr std::string_view kReplyEvent = "updater-reply";
inline constexpr std::string_view kProgressEvent = "updater-download-progress";

enum class UpdateOperation { check, download_and_install };

// Whether a successful operation answers: an install that worked ends the
// program instead.
enum class Answer { always, on_failure };

// Runs updater operations on their own threads, so that network transfers
// never hold up the event loop. Each answer goes to the page as the event
// `updater-reply`: `{request, ok: true, value}` or `{request, ok: false, error}`.
// At most one operation of each kind runs: a second is answered "already
// running" at once, so a page (or a silent server) cannot pile up threads.
// Destroying the runner cancels the transfers still running and waits for them.
class UpdateJobs {
public:
    using Work = std::function<Result<Json>(std::stop_token)>;

    explicit UpdateJobs(Application& app) : app_(app) {}
    ~UpdateJobs();

    UpdateJobs(const UpdateJobs&) = delete;
    UpdateJobs& operator=(const UpdateJobs&) = delete;

    void start(UpdateOperation operation, Json request, Answer answer, Work work);

private:
    struct Job {
        UpdateOperation operation;
        std::shared_ptr<std::atomic<bool>> done;
        std::jthread thread;
    };

    void reply(Json request, const Result<Json>& result);

    Application& app_;
    std::mutex mutex_;
    std::list<Job> jobs_;
};

} // namespace plumwick::updater
