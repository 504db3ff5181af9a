#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <date/tz.h>

#include "nrbf/String.h"

namespace app {

// The reminders of a reminder file that are due at one local minute, found the way the
// character controller finds them at its minute tick: the weekly ones first, then the
// dated ones, each in the order the set's two queries return them.
class DueReminders {
public:
    // Throws RecordFileError: NotARecord when the bytes are no envelope or hold another
    // record, Damaged when the envelope or its stream cannot be read. A minute that the
    // zone skips never comes, so nothing is due in it.
    static std::vector<nrbf::String> Texts(std::span<const std::uint8_t> fileBytes, date::local_seconds at,
                                           const date::time_zone& zone);
};

}  // namespace app
