#pragma once

#include <windows.h>

#include <chrono>
#include <functional>

// Runs the thread's messages until `done` holds or the time is up; answers `done()`.
inline bool pump_messages_until(const std::function<bool()>& done,
                                std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
    return done();
}
