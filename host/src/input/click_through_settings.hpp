#pragma once

#include <atomic>
#include <cstdint>

namespace plumwick {

// How the pet window treats mouse input. Values other than these act as
// `takes_all_input`.
enum class PassthroughMode : int32_t {
    takes_all_input = 0,
    follows_pet = 1, // takes input only over the pet rectangle
    ignores_all_input = 2,
};

// What the page reports for click-through. Commands write these on the
// command thread and the click-through step reads them on the input
// monitor's thread, each value by its own atomic load or store: a step that
// runs during an update may combine parts of the old and the new rectangle,
// and the next step sees the whole new one.
struct ClickThroughSettings {
    std::atomic<int32_t> mode{0};
    // The pet rectangle in desktop coordinates, physical pixels.
    std::atomic<int32_t> pet_left{0};
    std::atomic<int32_t> pet_top{0};
    std::atomic<int32_t> pet_width{400};
    std::atomic<int32_t> pet_height{500};

    static_assert(std::atomic<int32_t>::is_always_lock_free);
};

} // namespace plumwick
