#pragma once

#include <cstdint>

namespace app {

// Language of the time widget's month and week texts.
enum class DateTextType : std::int32_t {
    Ch = 0,
    En = 1,
};

}  // namespace app
