/*
 * Decides at startup whether WebKit's DMA-BUF renderer should be turned off, from two facts handed
 * to should_disable_dmabuf_renderer: whether /dev/dri holds a render node this process can use,
 * and whether the user already set WEBKIT_DISABLE_DMABUF_RENDERER. uses_shared_memory_renderer
 * later reads that same variable back.
 */
#include "platform/linux/render_path_linux.hpp"

#include "page/render_path.hpp"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <unistd.h>

namespace plumwick::linux_shell {

namespace {

// True only for an entry named renderD* that this process can both read and write; when /dev/dri
// is missing, the iterator only sets `error`, yields nothing, and the answer is false.
bool has_gpu_render_node() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const auto name = entry.path().filename().string();
        if (name.starts_with("renderD") && access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
    }
    return false;
}

} // namespace

void choose_render_path() {
    RenderEnvironment environment{
        .has_gpu_render_node = has_gpu_render_node(),
        .user_chose_renderer = std::getenv("WEBKIT_DISABLE_DMABUF_RENDERER") != nullptr,
    };
    // The last argument 0 never overwrites an existing value, so the user's own setting, whatever
    // it is, stays.
    if (should_disable_dmabuf_renderer(environment)) setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
}

bool uses_shared_memory_renderer() {
    // WebKit reads the variable the same way: any value but "0" turns DMA-BUF off.
    const char* disabled = std::getenv("WEBKIT_DISABLE_DMABUF_RENDERER");
    // Unset gives false.
    return disabled && std::string_view(disabled) != "0";
}

} // namespace plumwick::linux_shell
