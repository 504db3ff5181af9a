/*
 * Gives NotionType its serialised class name, the same for both values.
 */
#include "app/reminders/NotionType.h"

namespace app {

std::string_view NrbfEnumName(NotionType) { return "NotionType"; }

}  // namespace app
