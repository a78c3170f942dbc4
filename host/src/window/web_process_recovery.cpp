#include "window/web_process_recovery.hpp"

#include "core/application.hpp"
#include "core/identity.hpp"
#include "core/window.hpp"
#include "input/click_through_settings.hpp"
#include "input/input_monitor_clock.hpp"

#include <ostream>

namespace plumwick {

WebProcessRecovery::WebProcessRecovery(Application& app, ClickThroughSettings& click_through, MonitorClock& clock,
                                       Actions actions, std::ostream& errors)
    : app_(app), click_through_(click_through), clock_(clock), actions_(std::move(actions)), errors_(errors) {}

void WebProcessRecovery::web_process_ended() {
    let_clicks_through();
    const auto now = clock_.monotonic_now();
    while (!recent_ends_.empty() && now - recent_ends_.front() >= kCountedPeriod) recent_ends_.pop_front();
    recent_ends_.push_back(now);
    if (recent_ends_.size() >= kEndsBeforeGivingUp) return give_up();
    if (actions_.reload_page) actions_.reload_page();
}

// The mode keeps the click-through step from taking input back before the
// new page asks for it; the window is told directly so that it does not wait
// for the step's next poll.
void WebProcessRecovery::let_clicks_through() {
    click_through_.mode.store(static_cast<int32_t>(PassthroughMode::ignores_all_input));
    if (Window* window = app_.window(identity::kPetWindowLabel)) (void)window->set_ignore_cursor_events(true);
}

void WebProcessRecovery::give_up() {
    errors_ << identity::kProductName << ": the page's web process ended " << kEndsBeforeGivingUp
            << " times within " << kCountedPeriod.count() << " minutes; giving up" << std::endl;
    if (!app_.request_exit(kExitCode)) app_.exit_now(kExitCode);
}

} // namespace plumwick
