// The cost of one input poll on X11: the snapshot source the program uses
// (the whole keyboard and the pointer in one round trip) against a source
// that asks the server once per key, as a key-by-key port would.
// Run under an X display: plumwick_input_poll_bench [benchmark options].

#include "input/input_monitor_keys.hpp"
#include "platform/linux/input_source_x11.hpp"

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace plumwick;
using namespace plumwick::linux_shell;

namespace {

std::unique_ptr<XcbInputSource> connect_or_exit() {
    auto source = XcbInputSource::connect();
    if (!source) {
        std::fprintf(stderr, "%s\n", source.error().message.c_str());
        std::exit(2);
    }
    return std::move(source).value();
}

// One request and reply per question, on the snapshot source's connection and keycodes.
class PerKeySource final : public InputSource {
public:
    explicit PerKeySource(const XcbInputSource& base)
        : connection_(base.connection()),
          root_(xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root),
          keycodes_(base.keycodes()) {}

    Snapshot snapshot() override { return Snapshot::taken; }

    bool is_down(uint8_t key) override {
        if (key == watched_keys::kLeftButton || key == watched_keys::kRightButton) {
            auto* reply = xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
            bool down = reply && (reply->mask & (key == watched_keys::kLeftButton ? XCB_BUTTON_MASK_1 : XCB_BUTTON_MASK_3));
            std::free(reply);
            return down;
        }
        auto* reply = xcb_query_keymap_reply(connection_, xcb_query_keymap(connection_), nullptr);
        bool down = false;
        for (unsigned code = 0; reply && code < 256; ++code)
            if (keycodes_[key].test(code) && (reply->keys[code / 8] & (1u << (code % 8)))) down = true;
        std::free(reply);
        return down;
    }

    std::optional<Position> pointer() override { return std::nullopt; }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_;
    const std::array<KeycodeSet, 256>& keycodes_;
};

// The sequence number of a harmless marker request: requests sent so far.
unsigned marker(xcb_connection_t* connection) {
    auto cookie = xcb_get_input_focus(connection);
    xcb_discard_reply(connection, cookie.sequence);
    return cookie.sequence;
}

void run_polls(benchmark::State& state, InputSource& source, xcb_connection_t* connection) {
    uint32_t counter = 0;
    const unsigned first = marker(connection);
    for (auto _ : state) {
        (void)source.snapshot();
        benchmark::DoNotOptimize(scan_typing(source, ++counter));
        benchmark::DoNotOptimize(scan_clicking(source));
    }
    const unsigned last = marker(connection);
    state.counters["requests_per_poll"] = double(last - first - 1) / double(state.iterations());
}

void SnapshotPoll(benchmark::State& state) {
    auto source = connect_or_exit();
    run_polls(state, *source, source->connection());
}

void PerKeyPoll(benchmark::State& state) {
    auto base = connect_or_exit();
    PerKeySource source(*base);
    run_polls(state, source, base->connection());
}

} // namespace

BENCHMARK(SnapshotPoll)->Unit(benchmark::kMicrosecond);
BENCHMARK(PerKeyPoll)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
