/*
 * Gives WeekType its serialised class name, the same for every day.
 */
#include "app/reminders/WeekType.h"

namespace app {

std::string_view NrbfEnumName(WeekType) { return "WeekType"; }

}  // namespace app
