/*
 * Answers WebView2 resource requests for the page's own origin from the embedded files, building
 * each response through the environment from an in-memory stream and a Content-Type header.
 */
#include "platform/windows/webview2_resources.hpp"

#include "platform/windows/com_object.hpp"
#include "platform/windows/win32_text.hpp"

#include <shlwapi.h>

namespace plumwick::windows_shell {

namespace {

// Copies and frees a COM-allocated string; null gives an empty string.
std::wstring owned_text(LPWSTR text) {
    std::wstring copy = text ? text : L"";
    CoTaskMemFree(text);
    return copy;
}

} // namespace

HRESULT serve_embedded_file(ICoreWebView2Environment* environment, ICoreWebView2WebResourceRequestedEventArgs* args,
                            const EmbeddedFiles& files, const PageSource& page) {
    ComPtr<ICoreWebView2WebResourceRequest> request;
    if (HRESULT got = args->get_Request(request.put()); FAILED(got)) return got;
    LPWSTR raw_uri = nullptr;
    if (HRESULT got = request->get_Uri(&raw_uri); FAILED(got)) return got;
    std::string uri = narrow(owned_text(raw_uri));
    // Other addresses get no response set, so the engine fetches them itself.
    if (!is_page_uri(uri, page)) return S_OK;

    PageAnswer answer = answer_page_request(uri, page, files);
    std::wstring headers = L"Content-Type: " + widen(answer.content_type);
    ComPtr<IStream> stream = ComPtr<IStream>::adopt(
        SHCreateMemStream(reinterpret_cast<const BYTE*>(answer.body.data()), UINT(answer.body.size())));
    if (!stream) return E_OUTOFMEMORY;
    ComPtr<ICoreWebView2WebResourceResponse> response;
    // Every status other than 200 gets the reason text Not Found.
    const bool found = answer.status == 200;
    HRESULT made = environment->CreateWebResourceResponse(stream.get(), answer.status, found ? L"OK" : L"Not Found",
                                                          headers.c_str(), response.put());
    if (FAILED(made)) return made;
    return args->put_Response(response.get());
}

} // namespace plumwick::windows_shell
