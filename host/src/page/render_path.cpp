/*
 * Turns off the DMA-BUF renderer only when no GPU render node exists and the user left the choice
 * unset.
 */
#include "page/render_path.hpp"

namespace plumwick {

bool should_disable_dmabuf_renderer(const RenderEnvironment& environment) {
    return !environment.user_chose_renderer && !environment.has_gpu_render_node;
}

} // namespace plumwick
