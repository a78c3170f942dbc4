#pragma once

#include "core/result.hpp"

namespace plumwick {

// Starting the program when the user signs in. Every failure comes back as
// an error text for the page.
class Autostart {
public:
    virtual ~Autostart() = default;
    virtual Result<bool> is_enabled() = 0;
    virtual Status enable() = 0;
    virtual Status disable() = 0;
};

} // namespace plumwick
