#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <iosfwd>

namespace plumwick {

class Application;
class MonitorClock;
struct ClickThroughSettings;

// What the host does when the page's web process ends without being asked
// to. A dead page reports no click-through mode, and the window would keep
// the last one it set: in mode 0 the whole desktop would stop taking clicks
// under an invisible window. So every click passes through at once and the
// page is loaded again; the new page reports its own mode. A process that
// keeps ending would loop for ever, so the third end within five minutes
// ends the program with an error instead. Runs on the event loop.
class WebProcessRecovery {
public:
    static constexpr int kEndsBeforeGivingUp = 3;
    static constexpr std::chrono::minutes kCountedPeriod{5};
    static constexpr int kExitCode = 1;

    struct Actions {
        std::function<void()> reload_page;
    };

    WebProcessRecovery(Application& app, ClickThroughSettings& click_through, MonitorClock& clock, Actions actions,
                       std::ostream& errors);

    void web_process_ended();

private:
    void let_clicks_through();
    void give_up();

    Application& app_;
    ClickThroughSettings& click_through_;
    MonitorClock& clock_;
    Actions actions_;
    std::ostream& errors_;
    std::deque<std::chrono::steady_clock::time_point> recent_ends_;
};

} // namespace plumwick
