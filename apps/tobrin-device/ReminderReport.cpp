/*
 * Compares the controller's reminder set with the last one seen and prints file size and reminder
 * count when it has changed. Start records the set already held, so only later ones are reported.
 */
#include "ReminderReport.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "DeviceConsole.h"
#include "app/character/Live2dController.h"
#include "app/reminders/NotionDataGroup.h"

namespace app {

void ReminderReport::Start() { reported_ = Live2dController::Instance().NotionGroup; }

void ReminderReport::LateUpdate() {
    const auto& current = Live2dController::Instance().NotionGroup;
    // Compares pointers, not contents: a newly loaded set with equal reminders is still reported.
    // Holding the old set keeps its address from being reused.
    if (current == reported_) return;
    reported_ = current;
    std::error_code error;
    const auto bytes = std::filesystem::file_size(NotionDataGroup::StandardPath(), error);
    const int count = current && current->AllData ? current->AllData->Count() : 0;
    if (Console) Console->Print(fmt::format("reminders {} bytes, {} reminders", error ? 0 : bytes, count));
}

}  // namespace app
