/*
 * Loads the WebView2 loader from the program's folder and builds the page engine through a chain
 * of asynchronous completions: first the environment, then the controller, then the view. Once the
 * view exists, settings are applied, page requests are served from the embedded files, navigation,
 * messages and process failures are watched, and the start page is loaded. Messages posted before
 * that point are queued and flushed afterwards. Failures further along the chain reach the failed
 * callback, because start only learns whether the first step was accepted.
 */
#include "platform/windows/webview2_engine.hpp"

#include "core/identity.hpp"
#include "page/url_opener.hpp"
#include "platform/windows/com_object.hpp"
#include "platform/windows/webview2.hpp"
#include "platform/windows/webview2_options.hpp"
#include "platform/windows/webview2_resources.hpp"
#include "platform/windows/win32_text.hpp"

#include <vector>

namespace plumwick::windows_shell {

namespace {

using CreateEnvironment = HRESULT(STDAPICALLTYPE*)(PCWSTR, PCWSTR, ICoreWebView2EnvironmentOptions*,
                                                   ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);

constexpr wchar_t kLoaderName[] = L"WebView2Loader.dll";

// Takes ownership of a string that WebView2 handed out: it copies the string and frees it with
// CoTaskMemFree, so callers must not use the pointer afterwards. A null pointer gives an empty
// string.
std::wstring owned_text(LPWSTR text) {
    std::wstring copy = text ? text : L"";
    CoTaskMemFree(text);
    return copy;
}

// Every failure to reach the runtime gets this one message, with the HRESULT attached.
Error runtime_error(HRESULT result) {
    return hresult_error("the WebView2 runtime is not installed or cannot be started", result);
}

// Only the copy beside the program: a loader found elsewhere on the search
// path could be anyone's.
Result<CreateEnvironment> load_loader(const std::filesystem::path& folder) {
    std::filesystem::path path = folder / kLoaderName;
    // Given a full path, LOAD_WITH_ALTERED_SEARCH_PATH makes the loader's own dependencies be
    // searched for from the loader's folder.
    HMODULE loader = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!loader) return win32_error("cannot load " + narrow(path.wstring()));
    // The FARPROC goes through void* to become the loader's function type.
    auto create = reinterpret_cast<CreateEnvironment>(
        reinterpret_cast<void*>(GetProcAddress(loader, "CreateCoreWebView2EnvironmentWithOptions")));
    if (!create) return win32_error(narrow(path.wstring()) + " is not a WebView2 loader");
    return create;
}

class WebView2Engine final : public PageEngine {
public:
    WebView2Engine(HWND window, Callbacks callbacks, const WebView2Config& config)
        : window_(window), callbacks_(std::move(callbacks)), config_(config) {}

    // Only asks for the environment; everything after it happens in completion handlers on this
    // thread.
    Status start(CreateEnvironment create) {
        std::wstring scheme = widen(config_.page.origin.substr(0, config_.page.origin.find(':')));
        auto options = make_environment_options(scheme);
        // A null browser folder selects the installed runtime. The returned HRESULT only says
        // whether creation began.
        HRESULT started = create(nullptr, config_.user_data_folder.c_str(), options.get(),
                                 make_handler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
                                     [this](HRESULT result, ICoreWebView2Environment* environment) {
                                         // A failed or empty result goes to the failed callback,
                                         // and the chain stops here.
                                         if (FAILED(result) || !environment) return fail(runtime_error(result));
                                         environment_ = ComPtr<ICoreWebView2Environment>::share(environment);
                                         return create_controller();
                                     })
                                     .get());
        if (FAILED(started)) return runtime_error(started);
        return success();
    }

    // Closing the controller shuts the web view down before the COM pointers are destroyed.
    ~WebView2Engine() override {
        if (controller_) controller_->Close();
    }

    // Until the view exists, messages are queued in order; set_up_view replays them once the first
    // navigation has been started.
    void post_message(const std::string& json) override {
        if (!view_) {
            waiting_.push_back(json);
            return;
        }
        view_->PostWebMessageAsJson(widen(json).c_str());
    }

    // The rectangle is kept even without a controller, although set_up_view reads the window's
    // client area afresh.
    void resize(RECT client) override {
        client_ = client;
        if (controller_) controller_->put_Bounds(client);
    }

    void reload() override {
        // Before the view exists, reload does nothing.
        if (view_) view_->Navigate(widen(config_.page.start_url).c_str());
    }

private:
    // Reports the error and returns S_OK so that the WebView2 handler itself succeeds; no later
    // step of the chain runs.
    HRESULT fail(const Error& error) {
        if (callbacks_.failed) callbacks_.failed(error);
        return S_OK;
    }

    HRESULT create_controller() {
        HRESULT started = environment_->CreateCoreWebView2Controller(
            window_, make_handler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
                         [this](HRESULT result, ICoreWebView2Controller* controller) {
                             if (FAILED(result) || !controller)
                                 return fail(hresult_error("cannot create the WebView2 controller", result));
                             controller_ = ComPtr<ICoreWebView2Controller>::share(controller);
                             return set_up_view();
                         })
                         .get());
        // A controller request that cannot even start is reported the same way as one that
        // completes with a failure.
        return FAILED(started) ? fail(hresult_error("cannot create the WebView2 controller", started)) : S_OK;
    }

    // The order matters: the view must be reached first, the bounds are fitted to the window, and
    // every handler is registered before the first Navigate so that the first load and its
    // requests are seen. Queued messages are flushed last.
    HRESULT set_up_view() {
        if (HRESULT got = controller_->get_CoreWebView2(view_.put()); FAILED(got))
            return fail(hresult_error("cannot reach the web view", got));
        // Controller2 exists only on newer runtimes; where it is present, the default background
        // is made fully transparent (all four components 0).
        if (auto controller2 = controller_.as<ICoreWebView2Controller2>())
            controller2->put_DefaultBackgroundColor({0, 0, 0, 0});
        GetClientRect(window_, &client_);
        controller_->put_Bounds(client_);
        apply_settings();
        serve_page_files();
        follow_navigation();
        listen_to_messages();
        watch_processes();
        view_->Navigate(widen(config_.page.start_url).c_str());
        // exchange empties waiting_ before the replay, and view_ is now set, so each message goes
        // straight to PostWebMessageAsJson instead of back into the queue.
        for (const std::string& message : std::exchange(waiting_, {})) post_message(message);
        return S_OK;
    }

    void apply_settings() {
        ComPtr<ICoreWebView2Settings> settings;
        // Without settings the engine keeps its defaults.
        if (FAILED(view_->get_Settings(settings.put()))) return;
        settings->put_IsStatusBarEnabled(FALSE);
        // The pet has menus of its own; the engine's (reload, back, inspect) would only confuse.
        settings->put_AreDefaultContextMenusEnabled(FALSE);
        // Calls and events travel as web messages, so these must stay on.
        settings->put_IsWebMessageEnabled(TRUE);
        // browser_features switches zoom, browser keys and pinch together; the last two need newer
        // interfaces and are skipped where those are absent.
        settings->put_IsZoomControlEnabled(config_.browser_features);
        if (auto settings3 = settings.as<ICoreWebView2Settings3>())
            settings3->put_AreBrowserAcceleratorKeysEnabled(config_.browser_features);
        if (auto settings5 = settings.as<ICoreWebView2Settings5>())
            settings5->put_IsPinchZoomEnabled(config_.browser_features);
    }

    void serve_page_files() {
        std::wstring filter = widen(config_.page.origin) + L"/*";
        // ICoreWebView2_22 also catches requests from workers; older runtimes get the filter
        // without request source kinds.
        if (auto view22 = view_.as<ICoreWebView2_22>())
            view22->AddWebResourceRequestedFilterWithRequestSourceKinds(
                filter.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL, COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_ALL);
        else
            view_->AddWebResourceRequestedFilter(filter.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
        EventRegistrationToken token;
        view_->add_WebResourceRequested(
            make_handler<ICoreWebView2WebResourceRequestedEventHandler>(
                [this](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
                    // Runs for each request matched by the filter.
                    return serve_embedded_file(environment_.get(), args, config_.files, config_.page);
                })
                .get(),
            &token);
    }

    // Our own page loads; web addresses go to the default browser; anything else is cancelled.
    void follow_navigation() {
        EventRegistrationToken token;
        view_->add_NavigationStarting(make_handler<ICoreWebView2NavigationStartingEventHandler>(
                                          [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
                                              LPWSTR raw = nullptr;
                                              args->get_Uri(&raw);
                                              std::string uri = narrow(owned_text(raw));
                                              // Anything that is not allowed is cancelled, and
                                              // only addresses judged external are handed to the
                                              // opener.
                                              Navigation verdict = decide_navigation(uri, config_.page);
                                              if (verdict == Navigation::allow) {
                                                  // Each allowed navigation is a new page load, and
                                                  // the shell resets its event hub on this callback.
                                                  if (callbacks_.page_load_started) callbacks_.page_load_started();
                                                  return S_OK;
                                              }
                                              args->put_Cancel(TRUE);
                                              // Errors from the opener are ignored because the
                                              // navigation is already cancelled.
                                              if (verdict == Navigation::open_externally) (void)config_.opener.open(uri);
                                              return S_OK;
                                          })
                                          .get(),
                                      &token);
        view_->add_NewWindowRequested(make_handler<ICoreWebView2NewWindowRequestedEventHandler>(
                                          [this](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
                                              // Marking the request handled keeps the engine from
                                              // opening any new window, whatever the address.
                                              args->put_Handled(TRUE);
                                              LPWSTR raw = nullptr;
                                              args->get_Uri(&raw);
                                              std::string uri = narrow(owned_text(raw));
                                              if (decide_navigation(uri, config_.page) == Navigation::open_externally)
                                                  (void)config_.opener.open(uri);
                                              return S_OK;
                                          })
                                          .get(),
                                      &token);
    }

    // A renderer that exits or hangs is the page's process ending; the
    // browser process ending takes the whole engine with it.
    void watch_processes() {
        EventRegistrationToken token;
        view_->add_ProcessFailed(make_handler<ICoreWebView2ProcessFailedEventHandler>(
                                     [this](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) {
                                         COREWEBVIEW2_PROCESS_FAILED_KIND kind;
                                         if (FAILED(args->get_ProcessFailedKind(&kind))) return S_OK;
                                         // Losing the browser process is fatal; a renderer exit or
                                         // hang is reported as the page's process ending, and
                                         // other kinds are ignored.
                                         if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED)
                                             return fail(Error{"the WebView2 browser process ended"});
                                         if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED ||
                                             kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE) {
                                             if (callbacks_.page_process_ended) callbacks_.page_process_ended();
                                         }
                                         return S_OK;
                                     })
                                     .get(),
                                 &token);
    }

    void listen_to_messages() {
        EventRegistrationToken token;
        view_->add_WebMessageReceived(make_handler<ICoreWebView2WebMessageReceivedEventHandler>(
                                          [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
                                              LPWSTR raw_source = nullptr, raw_message = nullptr;
                                              // The source goes along with the message so that the
                                              // receiver can tell whether the sender is the page's
                                              // own origin.
                                              args->get_Source(&raw_source);
                                              std::wstring source = owned_text(raw_source);
                                              // Calls are JSON text sent as strings; anything else is not ours.
                                              if (FAILED(args->TryGetWebMessageAsString(&raw_message))) return S_OK;
                                              std::wstring message = owned_text(raw_message);
                                              // Both texts are narrowed from UTF-16 before they
                                              // reach the callback.
                                              if (callbacks_.message) callbacks_.message(narrow(message), narrow(source));
                                              return S_OK;
                                          })
                                          .get(),
                                      &token);
    }

    HWND window_;
    Callbacks callbacks_;
    // Only a reference is kept, so the config passed in must outlive the engine.
    const WebView2Config& config_;
    RECT client_{};
    ComPtr<ICoreWebView2Environment> environment_;
    ComPtr<ICoreWebView2Controller> controller_;
    ComPtr<ICoreWebView2> view_;
    std::vector<std::string> waiting_; // messages posted before the view existed
};

} // namespace

// Returns an error without creating an engine when the loader is missing or environment creation
// cannot begin; otherwise the engine is returned at once, and later failures arrive through the
// failed callback.
Result<std::unique_ptr<PageEngine>> create_webview2_engine(HWND window, PageEngine::Callbacks callbacks,
                                                           const WebView2Config& config) {
    auto create = load_loader(config.loader_folder);
    if (!create) return create.error();
    auto engine = std::make_unique<WebView2Engine>(window, std::move(callbacks), config);
    // When start fails, the engine is destroyed here.
    if (Status started = engine->start(*create); !started) return started.error();
    return std::unique_ptr<PageEngine>(std::move(engine));
}

} // namespace plumwick::windows_shell
