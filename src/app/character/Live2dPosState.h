#pragma once

#include <cstdint>

namespace app {

// Placements of the character; 6 to 9 are not used.
enum class Live2dPosState : std::int32_t {
    Center = 0,
    Corner = 1,
    Head = 2,
    Global = 3,
    UpBody = 4,
    BottomBody = 5,
    Hide = 10,
};

}  // namespace app
