/*
 * Edits the character profile through a list of rows that matches the profile's lines by position.
 * InitCharaArchiveData picks the profile, keeps it and returns the same object, so text collected
 * later also reaches the caller's record. OnShow refills the rows from the profile, and only
 * OnCompleted writes them back.
 */
#include "app/character_editor/UI_CharaArchiveWindow.h"

#include "app/character/CharaArchiveConfig.h"
#include "app/character/Live2dController.h"
#include "app/character_editor/UI_ArchiveItem.h"
#include "app/shell/UIManager.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"

namespace app {

namespace {

// The default profile is an editor asset shared by every reset: a record gets its own
// copy, so what the user writes never becomes the next reset's starting text.
std::shared_ptr<CharaArchiveData> CopyOf(const CharaArchiveData& source) {
    auto copy = std::make_shared<CharaArchiveData>();
    copy->DataGroup = std::make_shared<nrbf::List<std::shared_ptr<CharaArchiveItem>>>();
    if (!source.DataGroup) return copy;
    // A null line is copied as null, so positions in the copy match the source.
    for (const auto& line : *source.DataGroup)
        copy->DataGroup->Add(line ? std::make_shared<CharaArchiveItem>(*line) : nullptr);
    return copy;
}

}  // namespace

void UI_CharaArchiveWindow::OnStart() {
    UI_Base::OnStart();
    BtnBack->onClick.AddListener([this] { OnBack(); });
    Completed->onClick.AddListener([this] { OnCompleted(); });
}

std::shared_ptr<CharaArchiveData> UI_CharaArchiveWindow::InitCharaArchiveData(std::shared_ptr<CharaArchiveData> data) {
    if (data)
        curData = std::move(data);
    else
        curData = Config && Config->ArchiveData ? CopyOf(*Config->ArchiveData) : nullptr;
    RemoveItems();
    if (curData && curData->DataGroup) {
        for (const auto& line : *curData->DataGroup) {
            UI_ArchiveItem& item = Template(*ArchiveDataRoot);
            // A null line still gets a row, left without text, so that row i keeps standing for
            // line i.
            if (line) item.UpdateItem(line->TitleName.Value(), line->Content.Value());
            items.emplace_back(&item);
        }
    }
    return curData;
}

void UI_CharaArchiveWindow::OnShow() {
    BringUnderTips();
    if (!curData || !curData->DataGroup) return;
    const auto& lines = *curData->DataGroup;
    // Stops at the shorter of the two lists, in case the profile's line count changed after the
    // rows were built.
    for (std::size_t i = 0; i < items.size() && i < lines.Items().size(); ++i) {
        if (items[i] && lines[i]) items[i]->UpdateContent(lines[i]->Content.Value());
    }
}

void UI_CharaArchiveWindow::CollectArchiveData() {
    if (!curData || !curData->DataGroup) return;
    auto& lines = *curData->DataGroup;
    for (std::size_t i = 0; i < items.size() && i < lines.Items().size(); ++i) {
        if (items[i] && lines[i]) lines[i]->Content = items[i]->CollectContent();
    }
}

void UI_CharaArchiveWindow::OnCompleted() {
    if (curData) {
        // The rows must reach the profile before the save, or the old text would be stored.
        CollectArchiveData();
        Live2dController::Instance().SaveL2dData();
        UIManager::Instance().ShowConfirmTip(CompletedTip, CompletedTipButton, nullptr);
    }
    Hide();
}

void UI_CharaArchiveWindow::OnBack() {
    // Only the input fields are emptied; the profile keeps its text, and the next OnShow brings it
    // back.
    ClearItem();
    Hide();
}

void UI_CharaArchiveWindow::ClearItem() {
    for (const auto& item : items) {
        if (item) item->Clear();
    }
}

void UI_CharaArchiveWindow::BringUnderTips() {
    UI_TipWindow* tips = UIManager::Instance().UITipWindow.Get();
    // Sibling indices compare only under one parent, so with different parents the order is left
    // alone.
    if (!tips || tips->transform().parent() != transform().parent()) return;
    const int tipsIndex = tips->transform().GetSiblingIndex();
    const int ownIndex = transform().GetSiblingIndex();
    // Leaving its old place shifts later siblings down by one. With the window at 2 and the tips
    // at 5, index 4 puts it just below them; from 7 it takes 5 and pushes the tips to 6.
    transform().SetSiblingIndex(ownIndex < tipsIndex ? tipsIndex - 1 : tipsIndex);
}

void UI_CharaArchiveWindow::RemoveItems() {
    for (const auto& item : items) {
        if (!item) continue;
        // Out of the list at once; the object itself goes at the end of the frame.
        item->transform().SetParent(nullptr);
        engine::Destroy(item->gameObject());
    }
    items.clear();
}

}  // namespace app
