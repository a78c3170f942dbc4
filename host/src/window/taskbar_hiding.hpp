#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace plumwick {

// The desktop's top-level windows, as the taskbar-hiding passes see them.
class TopLevelWindows {
public:
    using Id = uint64_t;

    struct Hints {
        bool skip_taskbar = false;
        bool skip_pager = false;
    };

    virtual ~TopLevelWindows() = default;
    virtual std::vector<Id> list() = 0;
    virtual bool belongs_to_this_process(Id window) = 0;
    virtual bool is_visible(Id window) = 0;
    virtual Hints hints(Id window) = 0;
    virtual void set_hints(Id window, Hints hints) = 0;
};

// One pass: every visible top-level window of this process is kept out of
// the taskbar and the pager; a window that is already is left alone.
void keep_out_of_taskbar(TopLevelWindows& windows);

// Five passes one second apart, the first after one second: windows that
// the desktop maps a little late are caught too.
void run_taskbar_hiding(TopLevelWindows& windows,
                        const std::function<void(std::chrono::milliseconds)>& sleep);

} // namespace plumwick
