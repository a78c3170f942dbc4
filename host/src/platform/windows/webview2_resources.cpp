#include "platform/windows/webview2_resources.hpp"

#include "platform/windows/com_object.hpp"
#include "platform/windows/win32_text.hpp"

#include <shlwapi.h>

namespace plumwick::windows_shell {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percent_decoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        int high = 0, low = 0;
        if (text[i] == '%' && i + 2 < text.size() && (high = hex_digit(text[i + 1])) >= 0 &&
            (low = hex_digit(text[i + 2])) >= 0) {
            out.push_back(char(high * 16 + low));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::wstring owned_text(LPWSTR text) {
    std::wstring copy = text ? text : L"";
    CoTaskMemFree(text);
    return copy;
}

} // namespace

std::string page_path(std::string_view uri, const PageSource& page) {
    std::string_view rest = uri.substr(std::min(uri.size(), page.origin.size()));
    rest = rest.substr(0, rest.find_first_of("?#"));
    return rest.empty() ? "/" : percent_decoded(rest);
}

HRESULT serve_embedded_file(ICoreWebView2Environment* environment, ICoreWebView2WebResourceRequestedEventArgs* args,
                            const EmbeddedFiles& files, const PageSource& page) {
    ComPtr<ICoreWebView2WebResourceRequest> request;
    if (HRESULT got = args->get_Request(request.put()); FAILED(got)) return got;
    LPWSTR raw_uri = nullptr;
    if (HRESULT got = request->get_Uri(&raw_uri); FAILED(got)) return got;
    std::string uri = narrow(owned_text(raw_uri));
    if (!is_page_uri(uri, page)) return S_OK;

    auto file = files.find(page_path(uri, page));
    std::string body = file ? std::move(file->body) : std::string("Not Found");
    std::wstring headers =
        L"Content-Type: " + widen(file ? file->content_type : std::string_view("text/plain; charset=utf-8"));
    ComPtr<IStream> stream = ComPtr<IStream>::adopt(
        SHCreateMemStream(reinterpret_cast<const BYTE*>(body.data()), UINT(body.size())));
    if (!stream) return E_OUTOFMEMORY;
    ComPtr<ICoreWebView2WebResourceResponse> response;
    HRESULT made = environment->CreateWebResourceResponse(stream.get(), file ? 200 : 404, file ? L"OK" : L"Not Found",
                                                          headers.c_str(), response.put());
    if (FAILED(made)) return made;
    return args->put_Response(response.get());
}

} // namespace plumwick::windows_shell
