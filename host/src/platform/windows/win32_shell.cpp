/*
 * Builds the Windows shell in a fixed order, window, engine, message channel, then event hub,
 * since each needs the one before, and tears them down in reverse. The callbacks capture a raw
 * self pointer and check each member for null, because the engine may call them before create
 * finishes. A message loop on the creating thread runs until WM_QUIT, whose exit code request_exit
 * stores first.
 */
#include "platform/windows/win32_shell.hpp"

#include "core/identity.hpp"
#include "platform/windows/main_thread.hpp"
#include "platform/windows/pet_window_win32.hpp"
#include "platform/windows/web_message_channel.hpp"

#include <cstdlib>

namespace plumwick::windows_shell {

Win32Shell::Win32Shell(Config config) : config_(std::move(config)), loop_thread_(GetCurrentThreadId()) {}

Result<std::unique_ptr<Win32Shell>> Win32Shell::create(Config config) {
    std::unique_ptr<Win32Shell> shell(new Win32Shell(std::move(config)));
    // The pointer stays valid for the shell's life because the heap object never moves.
    Win32Shell* self = shell.get();
    auto window = PetWindow::create({
        .resized = [self](RECT client) { if (self->engine_) self->engine_->resize(client); },
        .closed = [self] { self->request_exit(0); },
    });
    if (!window) return window.error();
    shell->pet_window_ = std::move(window).value();

    auto engine = shell->config_.engine(shell->pet_window_->handle(), {
        // The engine may report before `create` has finished wiring it up.
        .message = [self](const std::string& message, const std::string& source) {
            if (self->channel_) self->channel_->receive(message, source);
        },
        .page_load_started = [self] { if (self->events_) self->events_->page_reset(); },
        .failed = [self](const Error& error) { if (self->config_.fatal) self->config_.fatal(error); },
        .page_process_ended = [self] { if (self->page_process_ended_) self->page_process_ended_(); },
    });
    if (!engine) return engine.error();
    shell->engine_ = std::move(engine).value();
    shell->channel_ = std::make_unique<WebMessageChannel>(*shell->engine_, shell->config_.page);
    shell->events_ = std::make_unique<EventHub>(*shell->channel_);
    return shell;
}

Win32Shell::~Win32Shell() {
    events_.reset();
    channel_.reset();
    engine_.reset();
    pet_window_.reset();
}

void Win32Shell::on_page_process_ended(std::function<void()> ended) { page_process_ended_ = std::move(ended); }

void Win32Shell::reload_page() { engine_->reload(); }

void Win32Shell::serve_calls(const CallRouter& router) { channel_->serve(router); }

EventHub& Win32Shell::events() { return *events_; }

int Win32Shell::run() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The loop ends when GetMessageW returns 0 for WM_QUIT, or -1 on error.
    return exit_code_.load();
}

Window* Win32Shell::window(std::string_view label) {
    // Only the pet window's label matches; any other label gives null.
    return pet_window_ && label == pet_window_->label() ? pet_window_.get() : nullptr;
}

void Win32Shell::emit(std::string_view event, Json payload) {
    // The event name is copied into the task because the string_view may not outlive the call;
    // publishing is left to post_to_main.
    post_to_main([this, event = std::string(event), payload = std::move(payload)] { events_->publish(event, payload); });
}

bool Win32Shell::request_exit(int code) {
    exit_code_ = code;
    // The code is stored even when the post fails, in which case false is returned.
    return PostThreadMessageW(loop_thread_, WM_QUIT, 0, 0) != 0;
}

// std::exit ends the process without destroying this shell or other stack objects.
void Win32Shell::exit_now(int code) { std::exit(code); }

} // namespace plumwick::windows_shell
