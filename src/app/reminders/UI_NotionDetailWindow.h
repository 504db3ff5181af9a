#pragma once

#include <memory>

#include "app/shell/UI_Base.h"
#include "engine/core/Ref.h"

namespace app {

struct NotionData;
class UI_NotionItem;

// The reminder editor: here only how the shell opens it for an edit; the editor arrives
// with its own issue.
class UI_NotionDetailWindow : public UI_Base {
public:
    // The reminder being changed and its row; none for a new reminder.
    std::shared_ptr<NotionData> srcNotionData;
    engine::Ref<UI_NotionItem> curNotionItem;

    void Init(const std::shared_ptr<NotionData>& data, UI_NotionItem& item);
};

}  // namespace app
