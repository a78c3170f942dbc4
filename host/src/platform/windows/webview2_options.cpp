/*
 * Implements by hand the COM option objects that WebView2 reads when it creates its environment:
 * extra browser arguments, a target runtime version, no single sign-on, and one custom scheme
 * registration. Each string getter hands out a fresh CoTaskMemAlloc copy for the caller to free.
 * Setters return E_NOTIMPL or are ignored, so an options object is fixed once it is built.
 */
#include "platform/windows/webview2_options.hpp"

#include <cstring>
#include <vector>

namespace plumwick::windows_shell {

namespace {

// The browser version this SDK release was made for; an older runtime is refused.
constexpr wchar_t kTargetBrowserVersion[] = L"156.0.4314.35";
// The pet's notice tones answer server events while the user works in another
// program, so they must play without a press in the page first.
constexpr wchar_t kBrowserArguments[] = L"--autoplay-policy=no-user-gesture-required";

// Strings handed out through COM belong to the caller, who frees them with CoTaskMemFree.
HRESULT copy_out(const std::wstring& text, LPWSTR* out) {
    if (!out) return E_POINTER;
    // The size includes the terminating null, so "ab" takes 3 wide characters, or 6 bytes, all of
    // which are copied.
    size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    *out = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (!*out) return E_OUTOFMEMORY;
    std::memcpy(*out, text.c_str(), bytes);
    return S_OK;
}

// Describes one custom scheme, which WebView2 reads through these getters when the environment is
// created.
class SchemeRegistration final : public ComObject<ICoreWebView2CustomSchemeRegistration> {
public:
    explicit SchemeRegistration(std::wstring scheme) : scheme_(std::move(scheme)) {}

    HRESULT STDMETHODCALLTYPE get_SchemeName(LPWSTR* name) override { return copy_out(scheme_, name); }
    HRESULT STDMETHODCALLTYPE get_TreatAsSecure(BOOL* secure) override { return set(secure, secure_); }
    HRESULT STDMETHODCALLTYPE put_TreatAsSecure(BOOL secure) override { secure_ = secure; return S_OK; }
    // An empty allowed-origins list is reported: a count of 0 and a null array.
    HRESULT STDMETHODCALLTYPE GetAllowedOrigins(UINT32* count, LPWSTR** origins) override {
        if (!count || !origins) return E_POINTER;
        *count = 0;
        *origins = nullptr;
        return S_OK;
    }
    // Allowed origins are not stored; a set call is accepted and dropped.
    HRESULT STDMETHODCALLTYPE SetAllowedOrigins(UINT32, LPCWSTR*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_HasAuthorityComponent(BOOL* has) override { return set(has, authority_); }
    HRESULT STDMETHODCALLTYPE put_HasAuthorityComponent(BOOL has) override { authority_ = has; return S_OK; }

private:
    // Shared by the BOOL getters: a null out pointer gives E_POINTER.
    static HRESULT set(BOOL* out, BOOL value) {
        if (!out) return E_POINTER;
        *out = value;
        return S_OK;
    }

    std::wstring scheme_;
    BOOL secure_ = TRUE;
    BOOL authority_ = TRUE;
};

class EnvironmentOptions final
    : public ComObject<ICoreWebView2EnvironmentOptions, ICoreWebView2EnvironmentOptions4> {
public:
    // The single registration is built here, so each options object registers exactly the one
    // scheme it was given.
    explicit EnvironmentOptions(std::wstring scheme) {
        registrations_.push_back(ComPtr<ICoreWebView2CustomSchemeRegistration>::adopt(
            new SchemeRegistration(std::move(scheme))));
    }

    HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override {
        return copy_out(kBrowserArguments, value);
    }
    HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override { return copy_out(L"", value); }
    HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override {
        return copy_out(kTargetBrowserVersion, value);
    }
    HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override {
        if (!allow) return E_POINTER;
        *allow = FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL) override { return E_NOTIMPL; }

    // The array comes from CoTaskMemAlloc and each entry is AddRef'd, so the caller owns the array
    // and one reference per entry.
    HRESULT STDMETHODCALLTYPE GetCustomSchemeRegistrations(
        UINT32* count, ICoreWebView2CustomSchemeRegistration*** registrations) override {
        if (!count || !registrations) return E_POINTER;
        auto* array = static_cast<ICoreWebView2CustomSchemeRegistration**>(
            CoTaskMemAlloc(sizeof(ICoreWebView2CustomSchemeRegistration*) * registrations_.size()));
        if (!array) return E_OUTOFMEMORY;
        for (size_t i = 0; i < registrations_.size(); ++i) {
            array[i] = registrations_[i].get();
            array[i]->AddRef();
        }
        *count = UINT32(registrations_.size());
        *registrations = array;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetCustomSchemeRegistrations(UINT32,
                                                           ICoreWebView2CustomSchemeRegistration**) override {
        return E_NOTIMPL;
    }

private:
    std::vector<ComPtr<ICoreWebView2CustomSchemeRegistration>> registrations_;
};

} // namespace

ComPtr<ICoreWebView2EnvironmentOptions> make_environment_options(const std::wstring& scheme) {
    // Each call builds a new options object with its own registration.
    return ComPtr<ICoreWebView2EnvironmentOptions>::adopt(new EnvironmentOptions(scheme));
}

} // namespace plumwick::windows_shell
