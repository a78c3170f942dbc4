#pragma once

#include "core/application.hpp"
#include "fakes/fake_window.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plumwick::testing {

// Where FakeApplication records emitted events: always in `emitted`, and with
// `among_window_calls` in the window's call list too, so one list shows
// whether the window was raised before the page heard of it.
enum class EmittedEvents { apart, among_window_calls };

// An application with at most one window; records emitted events and exits.
class FakeApplication final : public Application {
public:
    struct Emitted {
        std::string event;
        Json payload;
    };

    explicit FakeApplication(EmittedEvents recorded = EmittedEvents::apart) : recorded_(recorded) {}

    FakeWindow pet;
    bool has_window = true;
    bool exit_deliverable = true;
    std::vector<Emitted> emitted;
    std::optional<int> requested_exit;

    Window* window(std::string_view label) override {
        return has_window && label == pet.label() ? &pet : nullptr;
    }
    void emit(std::string_view event, Json payload) override {
        if (recorded_ == EmittedEvents::among_window_calls)
            pet.calls.push_back("emit " + std::string(event) + " " + payload.dump());
        emitted.push_back({std::string(event), std::move(payload)});
    }
    bool request_exit(int code) override {
        if (!exit_deliverable) return false;
        requested_exit = code;
        return true;
    }
    [[noreturn]] void exit_now(int code) override { throw ExitNow{code}; }

    // Thrown by exit_now so a test can see the process would have ended.
    struct ExitNow {
        int code;
    };

private:
    EmittedEvents recorded_;
};

} // namespace plumwick::testing
