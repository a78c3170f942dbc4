#pragma once

namespace plumwick {

class Application;

// What the host commands act on.
struct CommandContext {
    Application& app;
};

} // namespace plumwick
