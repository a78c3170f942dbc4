/*
 * Carries work from any thread to the thread that called adopt_main_thread. Work goes through a
 * lock-guarded queue and a message-only window whose handler runs one queued item per posted
 * message. The window is created on the adopting thread, so its messages are dispatched by that
 * thread's message loop. post_to_main returns false before adoption and whenever the window has no
 * handle.
 */
#include "platform/windows/main_thread.hpp"

#include "platform/windows/message_window.hpp"

#include <deque>
#include <mutex>
#include <thread>

namespace plumwick::windows_shell {

namespace {

constexpr UINT kRunQueued = WM_APP + 1;

// Until adopt_main_thread sets it, this default id matches no thread, so on_main_thread is false
// everywhere.
std::thread::id main_thread_id;

// Work from other threads waits here; one posted message per item wakes the loop.
struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> work;
    std::unique_ptr<MessageWindow> window;

    void run_one() {
        std::function<void()> next;
        {
            std::lock_guard lock(mutex);
            if (work.empty()) return;
            next = std::move(work.front());
            work.pop_front();
        }
        // Runs outside the lock, so the work may itself call post_to_main without blocking on the
        // mutex.
        next();
    }
};

Queue& queue() {
    static Queue instance;
    return instance;
}

} // namespace

void adopt_main_thread() {
    main_thread_id = std::this_thread::get_id();
    queue().window = std::make_unique<MessageWindow>(
        MessageWindow::Kind::message_only, [](HWND window, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
            if (message != kRunQueued) return DefWindowProcW(window, message, wparam, lparam);
            queue().run_one();
            return 0;
        });
}

bool on_main_thread() { return std::this_thread::get_id() == main_thread_id; }

bool post_to_main(std::function<void()> work) {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    if (!q.window || !q.window->handle()) return false;
    q.work.push_back(std::move(work));
    // Posting happens under the lock, so each queued item has its own message. If the post fails,
    // the item is taken back, because no message would ever run it.
    if (!PostMessageW(q.window->handle(), kRunQueued, 0, 0)) {
        q.work.pop_back();
        return false;
    }
    return true;
}

} // namespace plumwick::windows_shell
