/*
 * Decides which part of the pet window takes pointer input, from the click-through method, the
 * page's mode and the ignore flag. When the mode follows the pet, the pet rectangle is clipped
 * into window coordinates.
 */
#include "window/input_region.hpp"

#include "input/click_through_settings.hpp"

#include <algorithm>

namespace plumwick {

PetRectangle PetRectangle::read(const ClickThroughSettings& settings) {
    return {settings.pet_left.load(), settings.pet_top.load(), settings.pet_width.load(), settings.pet_height.load()};
}

namespace {

constexpr InputRegion kWhole{InputRegion::Kind::whole, {}};
constexpr InputRegion kNothing{InputRegion::Kind::nothing, {}};

InputRegion pet_in_window(PetRectangle pet, Position origin, Size size) {
    // Wide arithmetic: edges near the 32-bit limits and negative sizes must not overflow.
    const int64_t left = std::max<int64_t>(int64_t(pet.left) - origin.x, 0);
    const int64_t top = std::max<int64_t>(int64_t(pet.top) - origin.y, 0);
    // Example: a pet at (100, 50) sized 200 by 100 in a window at (0, 0) sized 150 by 120 clips to
    // 150 and 120, giving the rectangle (100, 50) sized 50 by 70.
    const int64_t right = std::min<int64_t>(int64_t(pet.left) - origin.x + pet.width, size.width);
    const int64_t bottom = std::min<int64_t>(int64_t(pet.top) - origin.y + pet.height, size.height);
    if (right <= left || bottom <= top) return kNothing;
    return {InputRegion::Kind::rectangle,
            {int32_t(left), int32_t(top), uint32_t(right - left), uint32_t(bottom - top)}};
}

} // namespace

InputRegion input_region(ClickThroughBy by, int32_t mode, bool ignoring, PetRectangle pet, Position window_origin,
                         Size window_size) {
    // Values outside the enum match neither named mode, so they take the last branch of each case.
    const auto known = static_cast<PassthroughMode>(mode);
    switch (by) {
    case ClickThroughBy::pointer_poll:
        if (!ignoring) return kWhole;
        return known == PassthroughMode::follows_pet ? pet_in_window(pet, window_origin, window_size) : kNothing;
    case ClickThroughBy::input_region:
        if (ignoring || known == PassthroughMode::ignores_all_input) return kNothing;
        return known == PassthroughMode::follows_pet ? pet_in_window(pet, window_origin, window_size) : kWhole;
    }
    // Reached only for a by value outside the enum.
    return kWhole;
}

} // namespace plumwick
