/*
 * Remembers the thread that runs the GLib main loop and hands closures to the default GLib main
 * context, where each runs once and is then freed.
 */
#include "platform/linux/main_thread.hpp"

#include <glib.h>

#include <thread>

namespace plumwick::linux_shell {

namespace {
// Default-constructed, it matches no thread, so on_main_thread stays false until adopt_main_thread
// runs.
std::thread::id main_thread_id;
}

void adopt_main_thread() { main_thread_id = std::this_thread::get_id(); }

bool on_main_thread() { return std::this_thread::get_id() == main_thread_id; }

void post_to_main(std::function<void()> work) {
    auto* boxed = new std::function<void()>(std::move(work));
    g_main_context_invoke_full(
        g_main_context_default(), G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

} // namespace plumwick::linux_shell
