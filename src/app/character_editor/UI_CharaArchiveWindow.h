#pragma once

#include <memory>
#include <vector>

#include "app/shell/UI_Base.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace app {

struct CharaArchiveConfig;
struct CharaArchiveData;
class UI_ArchiveItem;

// The character profile: one editable row per line of the record's profile, in line order.
// Completing copies the rows into the profile and saves the record; going back drops the edits.
class UI_CharaArchiveWindow : public UI_Base {
public:
    static constexpr const char* CompletedTip = "角色档案发布成功!";
    static constexpr const char* CompletedTipButton = "好 的";

    std::shared_ptr<const CharaArchiveConfig> Config;
    engine::Prefab<UI_ArchiveItem> Template;
    engine::Ref<engine::Transform> ArchiveDataRoot;
    engine::Ref<engine::Button> BtnBack;
    engine::Ref<engine::Button> Completed;

    void OnStart() override;
    void OnShow() override;

    // The profile to keep in the record: data, or the configured default when data is none.
    // The rows are rebuilt for it.
    std::shared_ptr<CharaArchiveData> InitCharaArchiveData(std::shared_ptr<CharaArchiveData> data);
    // Copies every row's text into its line.
    void CollectArchiveData();
    void OnCompleted();
    void OnBack();
    // Empties every row's text.
    void ClearItem();

    // The rows, in line order.
    const std::vector<engine::Ref<UI_ArchiveItem>>& Items() const { return items; }

private:
    // The sheet covers every window and the navigation bar, but not the tips.
    void BringUnderTips();
    void RemoveItems();

    std::vector<engine::Ref<UI_ArchiveItem>> items;
    std::shared_ptr<CharaArchiveData> curData;
};

}  // namespace app
