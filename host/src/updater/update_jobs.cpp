#include "updater/update_jobs.hpp"

#include "core/application.hpp"

#include <exception>

namespace plumwick::updater {

UpdateJobs::~UpdateJobs() {
    std::list<Job> jobs;
    {
        std::lock_guard lock(mutex_);
        jobs.swap(jobs_);
    }
    // Each jthread asks its job to stop and waits for it as it goes.
}

void UpdateJobs::start(Json request, Work work) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread([this, done, request = std::move(request), work = std::move(work)](std::stop_token stop) {
        Json reply = Json::object();
        reply["request"] = request;
        try {
            Result<Json> result = work(stop);
            reply["ok"] = result.ok();
            if (result) {
                reply["value"] = std::move(result).value();
            } else {
                reply["error"] = result.error().message;
            }
        } catch (const std::exception& e) {
            reply["ok"] = false;
            reply["error"] = std::string("the updater failed: ") + e.what();
        }
        app_.emit(kReplyEvent, std::move(reply));
        *done = true;
    });
    std::lock_guard lock(mutex_);
    jobs_.remove_if([](const Job& job) { return job.done->load(); });
    jobs_.push_back({std::move(done), std::move(thread)});
}

} // namespace plumwick::updater
