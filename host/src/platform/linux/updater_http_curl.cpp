#include "platform/linux/updater_http_curl.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace plumwick::linux_shell {

namespace {

using updater::DownloadProgress;
using updater::HttpResponse;

struct Transfer {
    CURL* curl = nullptr;
    HttpResponse response;
    DownloadProgress* progress = nullptr;
    bool started = false;
    std::stop_token stop;

    bool successful() const { return response.status >= 200 && response.status <= 299; }

    void start_progress() {
        if (started || !progress) return;
        started = true;
        if (!successful()) return;
        curl_off_t length = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        progress->started(length >= 0 ? std::optional<uint64_t>(static_cast<uint64_t>(length)) : std::nullopt);
    }
};

size_t on_body(char* data, size_t, size_t length, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    curl_easy_getinfo(transfer->curl, CURLINFO_RESPONSE_CODE, &transfer->response.status);
    transfer->start_progress();
    transfer->response.body.insert(transfer->response.body.end(), data, data + length);
    if (transfer->progress && transfer->successful()) transfer->progress->chunk(length);
    return length;
}

int on_transfer_info(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stop.stop_requested() ? 1 : 0;
}

void initialise_curl_once() {
    static std::once_flag once;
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
    const char* schemes = request.schemes == updater::AllowedSchemes::https ? "https" : "http,https";
    Transfer transfer{.curl = curl.get(), .progress = progress, .stop = stop};
    char error[CURL_ERROR_SIZE] = "";

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, schemes);
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, schemes);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    // An empty proxy also keeps the proxy environment variables from applying.
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &on_body);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &on_transfer_info);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    if (!certificate_authority_.empty()) {
        curl_easy_setopt(c, CURLOPT_CAINFO, certificate_authority_.c_str());
        curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
    }

    const CURLcode code = curl_easy_perform(c);
    if (code == CURLE_ABORTED_BY_CALLBACK) return Error{"the transfer was cancelled"};
    if (code != CURLE_OK) return Error{error[0] ? std::string(error) : std::string(curl_easy_strerror(code))};
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &transfer.response.status);
    transfer.start_progress();
    return std::move(transfer.response);
}

} // namespace plumwick::linux_shell
