/*
 * Tests serve_embedded_file, which answers WebView2 resource requests from EmbeddedFiles, using
 * hand-made COM fakes in place of the browser. FakeArgs holds a FakeRequest that reports a URI.
 * The function reads it, asks FakeEnvironment::CreateWebResourceResponse for a response, and
 * stores the result through put_Response. That fake drains the content stream into an Answer and
 * wraps it in a FakeResponse. served reads the Answer back, and references checks that no extra
 * COM references are left behind. The fakes' other methods return E_NOTIMPL.
 */
#include "platform/windows/com_object.hpp"
#include "platform/windows/webview2_resources.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plumwick;
using namespace plumwick::windows_shell;

namespace {

const PageSource kPage{"plumwick://pet/index.html", "plumwick://pet"};

// What the glue hands the engine, read back.
struct Answer {
    int status = 0;
    std::wstring reason;
    std::wstring headers;
    std::string body;
};

// get_StatusCode is the one working getter. The tests read the answer field directly through
// served instead.
class FakeResponse final : public ComObject<ICoreWebView2WebResourceResponse> {
public:
    explicit FakeResponse(Answer answer) : answer(std::move(answer)) {}
    HRESULT STDMETHODCALLTYPE get_Content(IStream**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Content(IStream*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpResponseHeaders**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_StatusCode(int* status) override { *status = answer.status; return S_OK; }
    HRESULT STDMETHODCALLTYPE put_StatusCode(int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ReasonPhrase(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_ReasonPhrase(LPCWSTR) override { return E_NOTIMPL; }
    Answer answer;
};

class FakeEnvironment final : public ComObject<ICoreWebView2Environment> {
public:
    HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
        HWND, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                                                        ICoreWebView2WebResourceResponse** response) override {
        Answer answer{status, reason, headers, {}};
        char chunk[4096];
        ULONG read = 0;
        while (SUCCEEDED(content->Read(chunk, sizeof chunk, &read)) && read > 0) answer.body.append(chunk, read);
        *response = new FakeResponse(std::move(answer));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add_NewBrowserVersionAvailable(ICoreWebView2NewBrowserVersionAvailableEventHandler*,
                                                             EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_NewBrowserVersionAvailable(EventRegistrationToken) override { return E_NOTIMPL; }
};

class FakeRequest final : public ComObject<ICoreWebView2WebResourceRequest> {
public:
    explicit FakeRequest(std::wstring uri) : uri_(std::move(uri)) {}
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
        *uri = static_cast<LPWSTR>(CoTaskMemAlloc((uri_.size() + 1) * sizeof(wchar_t)));
        wcscpy(*uri, uri_.c_str());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Uri(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Method(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Method(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Content(IStream**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Content(IStream*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpRequestHeaders**) override { return E_NOTIMPL; }

private:
    std::wstring uri_;
};

class FakeArgs final : public ComObject<ICoreWebView2WebResourceRequestedEventArgs> {
public:
    // adopt takes over the new FakeRequest's starting reference, so request holds it alone. The
    // count of 1 checked in the first test depends on this.
    explicit FakeArgs(std::wstring uri) : request(ComPtr<ICoreWebView2WebResourceRequest>::adopt(new FakeRequest(std::move(uri)))) {}
    HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** out) override {
        *out = request.get();
        // A COM out pointer gives the caller its own reference, so one is added here. The caller's
        // Release brings the count back down.
        request->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Response(ICoreWebView2WebResourceResponse**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* given) override {
        // Keeping the response here is what lets served find it after serve_embedded_file returns.
        response = ComPtr<ICoreWebView2WebResourceResponse>::share(given);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT*) override { return E_NOTIMPL; }

    ComPtr<ICoreWebView2WebResourceRequest> request;
    ComPtr<ICoreWebView2WebResourceResponse> response;
};

// How many references are held on the object.
ULONG references(IUnknown* object) {
    // AddRef then Release leaves the count as it was. Release returns the count after it runs,
    // which equals the count before this call.
    object->AddRef();
    return object->Release();
}

const Answer* served(FakeArgs& args) {
    // Null means put_Response was never called, which is how the tests tell a request left alone
    // from one answered.
    return args.response ? &static_cast<FakeResponse*>(args.response.get())->answer : nullptr;
}

} // namespace

TEST(ServeEmbeddedFile, AnswersOurOriginFromTheFilesWithTheirContentType) {
    EmbeddedFiles files(embedded_icon_files());
    auto environment = ComPtr<ICoreWebView2Environment>::adopt(new FakeEnvironment);
    // The query "?v=2" must not stop the lookup: the body compared below is that of
    // "/plumwick-pet-32.png".
    auto args = ComPtr<FakeArgs>::adopt(new FakeArgs(L"plumwick://pet/plumwick-pet-32.png?v=2"));

    ASSERT_EQ(serve_embedded_file(environment.get(), args.get(), files, kPage), S_OK);
    const Answer* answer = served(*args.get());
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->headers, L"Content-Type: image/png");
    EXPECT_EQ(answer->body, files.find("/plumwick-pet-32.png")->body);
    // Only the test's own pointers hold anything once the glue has answered.
    EXPECT_EQ(references(args->request.get()), 1u);
    EXPECT_EQ(references(args->response.get()), 1u);
    EXPECT_EQ(references(environment.get()), 1u);
}

TEST(ServeEmbeddedFile, AnswersUnknownPathsWith404AndLeavesOtherOriginsAlone) {
    EmbeddedFiles files(embedded_icon_files());
    auto environment = ComPtr<ICoreWebView2Environment>::adopt(new FakeEnvironment);

    // A percent-encoded path that names no embedded file. It is still our origin, so it is
    // answered with a 404 and a plain-text type rather than left alone.
    auto missing = ComPtr<FakeArgs>::adopt(new FakeArgs(L"plumwick://pet/%E4%B8%AD%F0%9F%90%BE.png"));
    ASSERT_EQ(serve_embedded_file(environment.get(), missing.get(), files, kPage), S_OK);
    ASSERT_NE(served(*missing.get()), nullptr);
    EXPECT_EQ(served(*missing.get())->status, 404);
    EXPECT_EQ(served(*missing.get())->headers, L"Content-Type: text/plain; charset=utf-8");

    // A different scheme, a host that only begins with "pet", and a file URI: each call returns
    // S_OK yet sets no response.
    for (const wchar_t* other : {L"https://pet.example/plumwick-pet-32.png", L"file:///C:/plumwick-pet-32.png",
                                 L"plumwick://pet.evil/plumwick-pet-32.png"}) {
        auto args = ComPtr<FakeArgs>::adopt(new FakeArgs(other));
        ASSERT_EQ(serve_embedded_file(environment.get(), args.get(), files, kPage), S_OK);
        EXPECT_EQ(served(*args.get()), nullptr);
    }
}
