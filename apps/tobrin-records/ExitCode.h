#pragma once

namespace app {

// What tobrin-records tells the shell; support scripts rely on these numbers.
enum class ExitCode : int {
    Success = 0,
    CannotWrite = 1,
    BadUsage = 2,
    MissingFile = 3,
    NotARecord = 4,
    DamagedStream = 5,
};

}  // namespace app
