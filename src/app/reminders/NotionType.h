#pragma once

#include <cstdint>
#include <string_view>

namespace app {

// Weekly (PerDay) or dated (SelectDay) reminder.
enum class NotionType : std::int32_t {
    PerDay = 0,
    SelectDay = 1,
};

// Its serialised class name.
std::string_view NrbfEnumName(NotionType);

}  // namespace app
