#pragma once

#include <memory>

#include "app/shell/UI_Base.h"

namespace app {

struct NotionData;
struct NotionDataGroup;

// The reminder list window: here only the set it owns and the row request the shell makes;
// the list itself arrives with its own issue.
class UI_NotionWindow : public UI_Base {
public:
    static constexpr const char* Title = "提醒";

    // The reminder set; the character controller is handed the same object.
    std::shared_ptr<NotionDataGroup> NotionGroup;

    // Loads the set from the reminder file (an empty set when there is none).
    void OnStart() override;
    // A reminder was just entered into the set: a row for it. Rows come with the list.
    void UpdateNotionScroll(const std::shared_ptr<NotionData>& data);
};

}  // namespace app
