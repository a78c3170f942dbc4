/*
 * Runs each updater operation on a jthread of its own and turns its result, or any exception it
 * throws, into one reply event. jobs_ records under mutex_ which operations still run, and each
 * job's shared done flag lets start prune finished threads before it looks for a duplicate.
 */
#include "updater/update_jobs.hpp"

#include "core/application.hpp"

#include <exception>

namespace plumwick::updater {

UpdateJobs::~UpdateJobs() {
    // The jobs are moved out under the lock, and this local list is destroyed when the destructor
    // ends, after the lock is released, so each jthread requests stop and joins without mutex_
    // held.
    std::list<Job> jobs;
    {
        std::lock_guard lock(mutex_);
        jobs.swap(jobs_);
    }
    // Each jthread asks its job to stop and waits for it as it goes.
}

void UpdateJobs::reply(Json request, const Result<Json>& result) {
    Json reply = Json::object();
    reply["request"] = std::move(request);
    reply["ok"] = result.ok();
    if (result) {
        reply["value"] = result.value();
    } else {
        reply["error"] = result.error().message;
    }
    app_.emit(kReplyEvent, std::move(reply));
}

void UpdateJobs::start(UpdateOperation operation, Json request, Answer answer, Work work) {
    std::lock_guard lock(mutex_);
    // Pruning first means a job whose thread has already set done no longer counts as running.
    jobs_.remove_if([](const Job& job) { return job.done->load(); });
    for (const Job& job : jobs_) {
        if (job.operation != operation) continue;
        reply(std::move(request), Error{operation == UpdateOperation::check ? "an update check is already running"
                                                                             : "an update download is already running"});
        return;
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread([this, done, answer, request = std::move(request), work = std::move(work)](std::stop_token stop) {
        Result<Json> result = Json(nullptr);
        try {
            result = work(stop);
        } catch (const std::exception& e) {
            result = Error{std::string("the updater failed: ") + e.what()};
        }
        if (!result || answer == Answer::always) reply(request, result);
        *done = true;
    });
    jobs_.push_back({operation, std::move(done), std::move(thread)});
}

} // namespace plumwick::updater
