#pragma once

#include "core/result.hpp"
#include "input/input_monitor.hpp"
#include "input/input_monitor_thread.hpp"
#include "input/input_source.hpp"
#include "platform/linux/input_source_x11_keys.hpp"

#include <array>
#include <memory>

typedef struct xcb_connection_t xcb_connection_t;

namespace plumwick {
class Application;
}

namespace plumwick::linux_shell {

// The desktop's keyboard and pointer on an X connection of its own (XCB, so
// that its errors never reach the process-wide handler that GDK owns). Each
// snapshot costs one round trip: the whole keyboard's state and the pointer
// (buttons and position) are asked together.
class XcbInputSource final : public InputSource {
public:
    // Connects to the display and learns which keycodes carry the watched keys.
    static Result<std::unique_ptr<XcbInputSource>> connect();
    ~XcbInputSource() override;
    XcbInputSource(const XcbInputSource&) = delete;
    XcbInputSource& operator=(const XcbInputSource&) = delete;

    Snapshot snapshot() override;
    bool is_down(uint8_t virtual_key) override;
    std::optional<Position> pointer() override;

    xcb_connection_t* connection() const { return connection_; }
    const std::array<KeycodeSet, 256>& keycodes() const { return keycodes_; }

private:
    XcbInputSource(xcb_connection_t* connection, uint32_t root, const std::array<KeycodeSet, 256>& keycodes);

    xcb_connection_t* connection_;
    uint32_t root_;
    std::array<KeycodeSet, 256> keycodes_;
    // The last snapshot. A reply that does not come keeps the one before, so
    // a lost answer cannot look like a release.
    KeycodeSet pressed_;
    uint16_t buttons_ = 0;
    std::optional<Position> pointer_;
};

// Starts the input monitor's thread on an X connection of its own. When that
// connection is lost the program ends with a message on standard error.
Result<std::unique_ptr<InputMonitorThread>> start_input_monitor(Application& app, InputMonitor::Shared shared);

} // namespace plumwick::linux_shell
