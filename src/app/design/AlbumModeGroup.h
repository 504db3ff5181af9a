#pragma once

#include <span>
#include <string>

#include "nrbf/ClassBinding.h"
#include "app/design/AlbumModeData.h"
#include "app/design/CharaWidgetData.h"
#include "app/design/TimeWidgetData.h"
#include "engine/core/Math.h"

namespace app {

// One filled template: a design.
struct AlbumModeGroup {
    nrbf::String ModeFileName;
    std::shared_ptr<nrbf::List<std::shared_ptr<AlbumModeData>>> DataGroup;
    std::shared_ptr<AlbumModeData> BgData;
    nrbf::StringArray TextTag;
    std::shared_ptr<TimeWidgetData> TimeWidget;
    std::shared_ptr<CharaWidgetData> CharaWidget;
    std::int32_t Count = 0;

    // Adds dataCount empty content slots after any already there, and a fresh background slot.
    void InitWithData(std::int32_t dataCount);
    // Slot -1 is the background, 0 to n-1 the content slots; none for any other index.
    std::shared_ptr<AlbumModeData> GetAlbumData(std::int32_t index) const;
    // Empties the slots and texts; the template and both widgets stay.
    void ResetMode();
    // texts: the current texts of the template's text fields, in field order.
    void CollectTagTextContent(std::span<const std::string> texts);

    void InitTimeWidget(nrbf::String fileName);
    void InitCharaWidget(nrbf::String fileName);
    // The widget must have been chosen first (InitTimeWidget / InitCharaWidget).
    void UpdateTimeWidget(const engine::Vector3& pos, float scale);
    void UpdateCharaWidget(const engine::Vector3& pos, float scale);
    void ResetTimeWidget();
    void ResetCharaWidget();

    static const nrbf::ClassBinding<AlbumModeGroup>& Binding();
};

}  // namespace app
