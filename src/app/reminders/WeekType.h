#pragma once

#include <cstdint>
#include <string_view>

namespace app {

// Day of the week, numbered like the platform date type.
enum class WeekType : std::int32_t {
    Sunday = 0,
    Monday = 1,
    Tuesday = 2,
    Wednesday = 3,
    Thursday = 4,
    Friday = 5,
    Saturday = 6,
};

// Its serialised class name.
std::string_view NrbfEnumName(WeekType);

}  // namespace app
