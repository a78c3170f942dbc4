/*
 * Registers the updater built-ins. Each starts a job through UpdateJobs and answers the call
 * itself with null at once, and the page matches the job's outcome to its call by the `request`
 * text. check is set to always answer with what its job returns, while download_and_install
 * answers only on failure. download_and_install also streams progress through ProgressEvents,
 * which turns each updater callback into one kProgressEvent emitted on the Application.
 */
#include "builtins/builtins.hpp"

#include "channel/args.hpp"
#include "core/application.hpp"
#include "updater/http_client.hpp"
#include "updater/update_jobs.hpp"
#include "updater/updater.hpp"

namespace plumwick {

namespace {

// Download progress as events for the page: `started` with the total length
// (null when unknown), `progress` with each chunk's length, `finished`.
class ProgressEvents final : public updater::DownloadProgress {
public:
    ProgressEvents(Application& app, Json request) : app_(app), request_(std::move(request)) {}

    // A missing length reaches the page as contentLength null.
    void started(std::optional<uint64_t> length) override {
        send("started", "contentLength", length ? Json(*length) : Json(nullptr));
    }
    void chunk(size_t length) override { send("progress", "chunkLength", length); }
    void finished() override { send("finished", {}, {}); }

private:
    // Builds payloads such as {"request": "r1", "event": "progress", "chunkLength": 4096}.
    // finished passes an empty key, so its payload carries only request and event.
    void send(std::string_view event, std::string_view key, Json value) {
        Json payload = {{"request", request_}, {"event", event}};
        if (!key.empty()) payload[std::string(key)] = std::move(value);
        app_.emit(updater::kProgressEvent, std::move(payload));
    }

    Application& app_;
    // Copied into every payload so the page can match progress events to the call that started
    // them.
    Json request_;
};

// The page names each call so that it can match the answer event to it.
Result<Json> request_id(const Json& a, std::string_view call) {
    auto request = args::string(a, "request", call);
    if (!request) return request.error();
    return Json(*request);
}

} // namespace

void add_updater_builtins(HandlerTable& table, Application& app, updater::Updater& updater,
                          updater::UpdateJobs& jobs) {
    table["updater:check"] = [&updater, &jobs](const Json& a) -> Result<Json> {
        auto request = request_id(a, "updater:check");
        if (!request) return request.error();
        jobs.start(updater::UpdateOperation::check, *request, updater::Answer::always,
                   [&updater](std::stop_token stop) { return updater.check(stop); });
        return Json(nullptr);
    };
    table["updater:download_and_install"] = [&app, &updater, &jobs](const Json& a) -> Result<Json> {
        auto request = request_id(a, "updater:download_and_install");
        if (!request) return request.error();
        // The update to install, accepted as any non-negative JSON integer up to UINT64_MAX.
        auto id = args::u64(a, "id", "updater:download_and_install");
        if (!id) return id.error();
        // A successful install ends the program and does not answer.
        jobs.start(updater::UpdateOperation::download_and_install, *request, updater::Answer::on_failure,
                   [&app, &updater, id = *id, request = *request](std::stop_token stop) -> Result<Json> {
                       ProgressEvents progress(app, request);
                       if (Status installed = updater.download_and_install(id, progress, stop); !installed)
                           return installed.error();
                       return Json(nullptr);
                   });
        return Json(nullptr);
    };
}

} // namespace plumwick
