#pragma once

// The desktop side that the click-through step, the input monitor and the
// host commands share, made of fakes: the application, the input source, the
// clock, the values the commands and the monitor's thread share, and the
// command table over them.

#include "channel/call_router.hpp"
#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "fakes/fake_application.hpp"
#include "fakes/fake_input_source.hpp"
#include "fakes/fake_monitor_clock.hpp"
#include "fullscreen/fullscreen_state.hpp"
#include "input/click_through_settings.hpp"
#include "input/input_monitor_state.hpp"

#include <string>

namespace plumwick::testing {

struct InputRig {
    FakeApplication app;
    FakeInputSource input;
    FakeMonitorClock clock;
    InputActivityState activity;
    ClickThroughSettings click_through;
    FullscreenState fullscreen;
    CommandContext context{.app = app,
                           .click_through = click_through,
                           .input_activity = activity,
                           .clock = clock,
                           .fullscreen = fullscreen};
    HandlerTable commands = make_command_table(context);

    Result<Json> call(const std::string& command, const char* args_json = "{}") {
        return commands.at(command)(Json::parse(args_json));
    }
    // The answer as the page receives it, or the error text.
    std::string reply(const std::string& command, const char* args_json = "{}") {
        auto result = call(command, args_json);
        return result ? result->dump() : "error: " + result.error().message;
    }
};

} // namespace plumwick::testing
