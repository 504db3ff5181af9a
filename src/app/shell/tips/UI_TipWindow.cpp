/*
 * Shows the app's messages: pooled toasts, fixed dialogs, the agreement panels, the letter and a
 * mask. Toasts move between ItemsUsing and ItemsStack, while each dialog is a single item whose
 * text and callbacks are replaced at every showing. Showing anything raises the shared flag
 * through SetIsTipsShow, and the dismissal paths lower it. The agreement panels report back to the
 * login window once everything is agreed.
 */
#include "app/shell/tips/UI_TipWindow.h"

#include <algorithm>
#include <utility>

#include "app/shell/UIManager.h"
#include "app/shell/UIUtility.h"
#include "app/shell/firstrun/UI_LoginWindow.h"
#include "app/shell/tips/UI_LetterWindow.h"
#include "app/shell/user/UserFunctionData.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace app {

void UI_TipWindow::OnStart() {
    UI_Base::OnStart();
    // Fixed dialogs wait for a button instead of timing out. This is set only here and OnReset
    // clears it, so it lasts beyond the first dismissal only for items with DontRecycle set.
    for (UI_TipItem* dialog :
         {ConfirmItem.Get(), ProgressItem.Get(), ChoseItem.Get(), TextureTipItem.Get(), UserFirstPrivacyItem.Get()})
        if (dialog) dialog->SetIgnoreDisplay();
    SetIsTipsShow(false);
    BtnService->onClick.AddListener([this] { AgreeService(); });
    BtnPrivacy->onClick.AddListener([this] { AgreePrivacy(); });
}

void UI_TipWindow::ShowTips(const std::string& content, bool autoDispel) {
    UI_TipItem& item = GetTipItem();
    item.SetContent(content);
    // Lasts for this showing only, since OnRecycleItem resets the toast before it is pooled.
    if (!autoDispel) item.SetIgnoreDisplay();
    item.ShowTip();
    SetIsTipsShow(true);
}

// Takes the toast dismissed last, or builds one when the pool is empty: three toasts up at once
// need three items, and a later one reuses them. The recycle callback is set only at creation and
// stays with the item.
UI_TipItem& UI_TipWindow::GetTipItem() {
    UI_TipItem* item = nullptr;
    if (!ItemsStack.empty()) {
        item = ItemsStack.back().Get();
        ItemsStack.pop_back();
        item->transform().SetParent(TipRoot.Get(), false);
    } else {
        item = &ItemTemplate(*TipRoot);
        item->OnRecycle = [this](UI_TipItem& recycled) { OnRecycleItem(recycled); };
    }
    ItemsUsing.emplace_back(item);
    return *item;
}

// Moves the item from one list to the other, so it is never both in use and available. OnReset is
// repeated here because RecycleItem skips it for DontRecycle items.
void UI_TipWindow::OnRecycleItem(UI_TipItem& item) {
    std::erase_if(ItemsUsing, [&item](const engine::Ref<UI_TipItem>& used) { return used == &item; });
    item.OnReset();
    ItemsStack.emplace_back(&item);
    item.transform().SetParent(CacheRoot.Get(), false);
}

void UI_TipWindow::ShowDialog(UI_TipItem& item, const std::string& content, const std::string& btnContent,
                              UI_TipItem::Callback onClick) {
    item.SetContent(content);
    item.SetButtonText(btnContent);
    item.ShowTip();
    // Replaced even by an empty callback, so an earlier caller's action cannot run for this
    // message.
    item.OnRecycle = std::move(onClick);
    SetIsTipsShow(true);
}

void UI_TipWindow::ShowConfirmTip(const std::string& content, const std::string& btnContent,
                                  UI_TipItem::Callback onClick) {
    ShowDialog(*ConfirmItem, content, btnContent, std::move(onClick));
}

void UI_TipWindow::ShowTextureTip(const std::string& content, const std::string& btnContent,
                                  UI_TipItem::Callback onClick) {
    ShowDialog(*TextureTipItem, content, btnContent, std::move(onClick));
}

void UI_TipWindow::ShowChoseTip(const std::string& content, const std::string& btnContent,
                                const std::string& cancelText, UI_TipItem::Callback onClick,
                                UI_TipItem::Callback onClickCancel) {
    ChoseItem->SetButtonCancelText(cancelText);
    // Set on every call, because closing by the main button leaves the previous cancel action in
    // place.
    ChoseItem->OnCancel = std::move(onClickCancel);
    ShowDialog(*ChoseItem, content, btnContent, std::move(onClick));
}

void UI_TipWindow::ShowProgressTip(const std::string& content, UI_TipItem::Callback onClick) {
    UI_TipItem& item = *ProgressItem;
    item.SetContent(content);
    item.ShowTip();
    item.OnRecycle = std::move(onClick);
    SetIsTipsShow(true);
}

void UI_TipWindow::UpdateProgressTip(const std::string& content, float value) {
    ProgressItem->SetContent(content);
    ProgressItem->UpdateProgress(value);
}

void UI_TipWindow::UpdateProgressTipForce(const std::string& content, float value) {
    ProgressItem->SetContent(content);
    ProgressItem->UpdateProgressForce(value);
}

void UI_TipWindow::SetProgressTipCompleted(const std::string& content) {
    ProgressItem->SetContent(content);
    // Forced rather than smoothed: a pending target of, say, 0.8 is dropped, and the bar is full
    // at the moment the button starts to respond.
    ProgressItem->UpdateProgressForce(1);
    ProgressItem->SetCanClick();
}

void UI_TipWindow::ShowMask(bool show) {
    UIUtility::SetCanvasActive(*Mask, show);
    SetIsTipsShow(show);
}

void UI_TipWindow::ShowLetterWindow() {
    LetterTipWindow->Show();
    SetIsTipsShow(true);
}

void UI_TipWindow::ShowServices() {
    UIUtility::SetCanvasActive(*Sevices, true);
    SetIsTipsShow(true);
}

void UI_TipWindow::ShowPrivacy() {
    UIUtility::SetCanvasActive(*Privacy, true);
    SetIsTipsShow(true);
}

void UI_TipWindow::ShowPrivacyLoginTip() {
    UI_TipItem& item = *UserFirstPrivacyItem;
    item.ShowTip();
    // The confirm button leads on to both agreement panels; the null clears any cancel action.
    item.Init([this](UI_TipItem&) { OnPrivacyLoginConfirmed(); }, nullptr);
    SetIsTipsShow(true);
}

void UI_TipWindow::OnPrivacyLoginConfirmed() {
    // The service panel goes second; the layout decides which one lies on top.
    UIUtility::SetCanvasActive(*Privacy, true);
    UIUtility::SetCanvasActive(*Sevices, true);
    // RecycleItem has just lowered the flag before calling this, so it must be raised again for
    // the panels.
    SetIsTipsShow(true);
}

void UI_TipWindow::AgreeService() {
    SetIsTipsShow(false);
    UIUtility::SetCanvasActive(*Sevices, false);
    UserFunctionData& user = UserFunctionData::Instance();
    // Stored before TickLoginAgreement, which asks IsAllServiceAgree at once.
    user.AgreeUserService = true;
    TickLoginAgreement(user);
}

void UI_TipWindow::AgreePrivacy() {
    SetIsTipsShow(false);
    UIUtility::SetCanvasActive(*Privacy, false);
    UserFunctionData& user = UserFunctionData::Instance();
    user.AgreeUserPrivacy = true;
    TickLoginAgreement(user);
}

// Called after either agreement, so the two can be given in any order, and the tick appears with
// the one that completes them.
void UI_TipWindow::TickLoginAgreement(const UserFunctionData& user) {
    if (!user.IsAllServiceAgree()) return;
    if (UI_LoginWindow* login = UIManager::Instance().UILoginWindow.Get()) login->ToggleAgreeService();
}

}  // namespace app
