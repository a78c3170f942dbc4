#pragma once

namespace plumwick {

// The web view's rendering path. Without a GPU render node the DMA-BUF
// renderer falls back to software GL and draws a full-screen transparent
// window several times slower, at several times the CPU, than the
// shared-memory path; with a GPU it is the faster one.
struct RenderEnvironment {
    bool has_gpu_render_node = false;
    bool user_chose_renderer = false; // WEBKIT_DISABLE_DMABUF_RENDERER already set
};

bool should_disable_dmabuf_renderer(const RenderEnvironment& environment);

} // namespace plumwick
