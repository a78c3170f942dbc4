#pragma once

#include "core/result.hpp"
#include "platform/windows/tool_window_style.hpp"
#include "window/taskbar_hiding.hpp"

namespace plumwick::windows_shell {

// The desktop's top-level windows through EnumWindows and the extended
// window style: a window is out of the taskbar when its style already has
// the tool-window form; putting it there hides it, writes that style and
// shows it again, because the taskbar notices the change only then.
class Win32TopLevelWindows final : public TopLevelWindows {
public:
    std::vector<Id> list() override;
    bool belongs_to_this_process(Id window) override;
    bool is_visible(Id window) override;
    Hints hints(Id window) override;
    void set_hints(Id window, Hints hints) override;
};

// Starts the five passes on a thread of their own that nobody waits for.
Status start_taskbar_hiding();

} // namespace plumwick::windows_shell
