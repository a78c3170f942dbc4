/*
 * Performs one blocking https GET with WinHTTP. It splits the address, opens a session, a
 * connection and a request, sends the request and waits for the answer, then streams a 2xx body in
 * pieces into a receiver while reporting progress. Each handle closes itself on return. A stop
 * request closes the request handle from the stopping thread, which makes the pending WinHTTP call
 * fail; such a failure is then reported as a cancellation.
 */
#include "platform/windows/updater_http_winhttp.hpp"

#include "core/identity.hpp"
#include "platform/windows/win32_text.hpp"
#include "updater/body_receiver.hpp"

#include <windows.h>
#include <winhttp.h>

#include <atomic>
#include <cwchar>

namespace plumwick::windows_shell {

namespace {

// Closes a WinHTTP handle once, from whichever thread gets there first: the
// transfer's or the one asking it to stop.
class Handle {
public:
    explicit Handle(HINTERNET handle) : handle_(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HINTERNET get() const { return handle_.load(); }
    void close() {
        // exchange reads the handle and stores null in one step, so when two threads close at once
        // only one of them gets a non-null handle to close.
        if (HINTERNET h = handle_.exchange(nullptr)) WinHttpCloseHandle(h);
    }

private:
    std::atomic<HINTERNET> handle_;
};

Error http_error(std::string_view what) { return win32_error(what); }

bool is_https(std::string_view url) { return url.starts_with("https://"); }

} // namespace

Result<updater::HttpResponse> WinHttpClient::get(const updater::HttpRequest& request, std::stop_token stop,
                                                 updater::DownloadProgress* progress) {
    // A plain http address is refused before any network work starts.
    if (!is_https(request.url)) return Error{"only https addresses are allowed: " + request.url};

    std::wstring url = widen(request.url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // Lengths of -1 make WinHttpCrackUrl point into url instead of copying, so the parts stay
    // valid only while url lives.
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = DWORD(-1);
    if (!WinHttpCrackUrl(url.c_str(), DWORD(url.size()), 0, &parts)) return http_error("bad address " + request.url);
    std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (path.empty()) path = L"/";

    std::wstring agent = widen(identity::kProductName) + L"/" + widen(identity::kVersion);
    Handle session(WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                               WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session.get()) return http_error("cannot start WinHTTP");
    // nPort comes from the address; when the address names no port, it is the https default, 443.
    Handle connection(WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
    if (!connection.get()) return http_error("cannot reach " + request.url);
    Handle call(WinHttpOpenRequest(connection.get(), L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                   WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE));
    if (!call.get()) return http_error("cannot request " + request.url);
    // WinHTTP never follows a redirect from https to http with this policy.
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP;
    WinHttpSetOption(call.get(), WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);

    // Declared after call, so the callback is removed before call is destroyed. If a stop was
    // already requested, the callback runs at once and the send below fails.
    std::stop_callback cancel(stop, [&call] { call.close(); });
    // An empty accept field sends no extra header at all.
    std::wstring headers = request.accept.empty() ? L"" : L"Accept: " + widen(request.accept);
    if (!WinHttpSendRequest(call.get(), headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                            DWORD(headers.size()), WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(call.get(), nullptr)) {
        // The stop check tells a cancelled transfer apart from a failure of the network.
        if (stop.stop_requested()) return Error{"the transfer was cancelled"};
        return http_error("no answer from " + request.url);
    }

    updater::HttpResponse response;
    DWORD status = 0, size = sizeof status;
    // If the status cannot be read it stays 0, which falls outside 200–299 and is returned as it
    // is.
    WinHttpQueryHeaders(call.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                        &status, &size, WINHTTP_NO_HEADER_INDEX);
    response.status = long(status);
    {
        // The final address after redirects must still be https.
        DWORD option_size = 0;
        // This first query passes no buffer, so it only learns the address's size in bytes.
        WinHttpQueryOption(call.get(), WINHTTP_OPTION_URL, nullptr, &option_size);
        std::wstring final_url(option_size / sizeof(wchar_t), L'\0');
        // If the second query fails, the https check is skipped.
        if (WinHttpQueryOption(call.get(), WINHTTP_OPTION_URL, final_url.data(), &option_size) &&
            !final_url.starts_with(L"https://"))
            return Error{"the answer came from an address that is not https"};
    }

    // Other answers are told by their status alone.
    if (status < 200 || status > 299) return response;
    updater::BodyReceiver receiver(request, response);
    std::optional<uint64_t> length;
    // Thirty-two wide characters hold any 64-bit length, which has at most 20 digits.
    wchar_t text[32] = {};
    DWORD text_size = sizeof text;
    if (WinHttpQueryHeaders(call.get(), WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, text, &text_size,
                            WINHTTP_NO_HEADER_INDEX))
        length = std::wcstoull(text, nullptr, 10);
    // A refusal from announce ends the transfer before any of the body is read.
    if (Status allowed = receiver.announce(length); !allowed) return allowed.error();
    if (progress) progress->started(length);
    std::vector<uint8_t> piece;
    for (;;) {
        DWORD available = 0;
        if (!WinHttpQueryDataAvailable(call.get(), &available)) {
            if (stop.stop_requested()) return Error{"the transfer was cancelled"};
            return http_error("the answer from " + request.url + " broke off");
        }
        // Zero bytes available means the body is complete.
        if (available == 0) break;
        piece.resize(available);
        DWORD read = 0;
        if (!WinHttpReadData(call.get(), piece.data(), available, &read)) {
            if (stop.stop_requested()) return Error{"the transfer was cancelled"};
            return http_error("the answer from " + request.url + " broke off");
        }
        // A refusal from take ends the transfer with the receiver's error.
        if (Status taken = receiver.take({piece.data(), read}); !taken) return taken.error();
        // Progress counts only the bytes actually read in this piece.
        if (progress && read > 0) progress->chunk(read);
    }
    return response;
}

} // namespace plumwick::windows_shell
