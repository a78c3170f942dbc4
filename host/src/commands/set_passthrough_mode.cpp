#include "channel/args.hpp"
#include "commands/click_through_changed.hpp"
#include "commands/command_context.hpp"
#include "commands/commands.hpp"
#include "input/click_through_settings.hpp"

namespace plumwick {

// Stored as given: the click-through step treats unknown modes as mode 0.
void add_set_passthrough_mode(HandlerTable& table, CommandContext& context) {
    table.emplace("set_passthrough_mode", [&context](const Json& args) -> Result<Json> {
        auto mode = args::i32(args, "mode", "set_passthrough_mode");
        if (!mode) return mode.error();
        context.click_through.mode.store(*mode);
        click_through_changed(context.app);
        return Json(nullptr);
    });
}

} // namespace plumwick
