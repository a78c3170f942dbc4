#include "commands/command_context.hpp"
#include "commands/commands.hpp"
#include "core/application.hpp"
#include "core/identity.hpp"
#include "core/window.hpp"

namespace plumwick {

// The page asks for this after an area of it turned transparent; a backend
// whose web view keeps the old pixels there draws the page afresh.
void add_repaint_window(HandlerTable& table, CommandContext& context) {
    table.emplace("repaint_window", [&app = context.app](const Json&) -> Result<Json> {
        if (Window* window = app.window(identity::kPetWindowLabel)) {
            if (auto repainted = window->repaint(); !repainted) return repainted.error();
        }
        return Json(nullptr);
    });
}

} // namespace plumwick
