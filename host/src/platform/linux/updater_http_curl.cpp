/*
 * Runs one libcurl GET per call, feeding the body into a receiver that may refuse it. Per-call
 * state lives in a Transfer on get's stack, shared with curl's write and progress callbacks. The
 * first body chunk triggers start, which reads the status and announced length; the progress
 * callback aborts on a stop request. After the transfer, errors are reported in order: a refused
 * body, a cancellation, then curl's own error.
 */
#include "platform/linux/updater_http_curl.hpp"

#include "updater/body_receiver.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace plumwick::linux_shell {

namespace {

using updater::DownloadProgress;
using updater::HttpResponse;

struct Transfer {
    CURL* curl = nullptr;
    HttpResponse& response;
    updater::BodyReceiver receiver;
    DownloadProgress* progress = nullptr;
    bool started = false;
    std::optional<Error> failure; // why the body was refused
    std::stop_token stop;

    // Only 2xx statuses count as success.
    bool successful() const { return response.status >= 200 && response.status <= 299; }

    // Once the status is known, before the first byte of the body.
    Status start() {
        // Runs at most once, from the first body chunk or, for an empty body, after the transfer.
        if (started) return success();
        started = true;
        // An error response is neither announced to the receiver nor reported as progress.
        if (!successful()) return success();
        curl_off_t length = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        // Curl gives -1 when no length was announced, e.g. a chunked body; that becomes nullopt.
        const auto announced = length >= 0 ? std::optional<uint64_t>(static_cast<uint64_t>(length)) : std::nullopt;
        if (Status allowed = receiver.announce(announced); !allowed) return allowed;
        if (progress) progress->started(announced);
        return success();
    }

    Status take(const char* data, size_t length) {
        // Read on each chunk, since the write callback is where this code first meets the status.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        if (Status begun = start(); !begun) return begun;
        if (!successful()) return success(); // the status tells enough
        if (Status taken = receiver.take({reinterpret_cast<const uint8_t*>(data), length}); !taken) return taken;
        if (progress) progress->chunk(length);
        return success();
    }
};

// Curl always passes size 1. Returning anything but length aborts the transfer; the receiver's
// reason is kept so get reports it instead of curl's write error.
size_t on_body(char* data, size_t, size_t length, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    Status taken = transfer->take(data, length);
    if (taken) return length;
    transfer->failure = taken.error();
    return CURL_WRITEFUNC_ERROR;
}

// A non-zero return aborts with CURLE_ABORTED_BY_CALLBACK; curl calls this about once a second
// even while idle.
int on_transfer_info(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stop.stop_requested() ? 1 : 0;
}

void initialise_curl_once() {
    static std::once_flag once;
    // curl_global_init must run once per process, before any handle; call_once covers several
    // clients on several threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

CurlHttpClient::CurlHttpClient(std::string certificate_authority)
    : certificate_authority_(std::move(certificate_authority)) {
    initialise_curl_once();
}

Result<HttpResponse> CurlHttpClient::get(const updater::HttpRequest& request, std::stop_token stop,
                                         DownloadProgress* progress) {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) return Error{"the HTTP client could not start"};
    const std::string accept = "Accept: " + request.accept;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(curl_slist_append(nullptr, accept.c_str()),
                                                                        &curl_slist_free_all);
    HttpResponse response;
    Transfer transfer{.curl = curl.get(), .response = response, .receiver = {request, response}, .progress = progress, .stop = stop};
    // Starts empty, so an untouched buffer falls back to curl_easy_strerror.
    char error[CURL_ERROR_SIZE] = "";

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    // An empty proxy also keeps the proxy environment variables from applying.
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    // Keeps curl from using signals, which it would otherwise use for timeouts in a multithreaded
    // program.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &on_body);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &on_transfer_info);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    if (!certificate_authority_.empty()) {
        // NOCOPY makes curl read the client's own string, which outlives each request; clearing
        // CAINFO and CAPATH leaves this authority as the only trust.
        curl_blob authority{certificate_authority_.data(), certificate_authority_.size(), CURL_BLOB_NOCOPY};
        curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &authority);
        curl_easy_setopt(c, CURLOPT_CAINFO, nullptr);
        curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
    }

    const CURLcode code = curl_easy_perform(c);
    // Checked first, because a refused body also makes curl fail with a write error.
    if (transfer.failure) return *transfer.failure;
    if (code == CURLE_ABORTED_BY_CALLBACK) return Error{"the transfer was cancelled"};
    if (code != CURLE_OK) return Error{error[0] ? std::string(error) : std::string(curl_easy_strerror(code))};
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    // Covers responses with no body bytes, e.g. a 200 with Content-Length 0, where on_body never
    // ran.
    if (Status begun = transfer.start(); !begun) return begun.error();
    return response;
}

} // namespace plumwick::linux_shell
