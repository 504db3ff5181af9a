#pragma once

#include <string>
#include <vector>

#include "app/shell/UI_Base.h"
#include "app/shell/tips/UI_TipItem.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class CanvasGroup;
class Transform;
}  // namespace engine

namespace app {

class UI_LetterWindow;
class UserFunctionData;

// Host of every short message and question: pooled toasts, the five fixed
// dialogs, the two agreement panels, the letter and the input mask.
class UI_TipWindow : public UI_Base {
public:
    // Makes a fresh toast under the given parent.
    engine::Prefab<UI_TipItem> ItemTemplate;
    engine::Ref<UI_TipItem> ConfirmItem;
    engine::Ref<UI_TipItem> ChoseItem;
    engine::Ref<UI_TipItem> ProgressItem;
    engine::Ref<UI_TipItem> TextureTipItem;
    engine::Ref<UI_TipItem> UserFirstPrivacyItem;
    engine::Ref<UI_LetterWindow> LetterTipWindow;
    // Toasts in use; its layout arranges several at once.
    engine::Ref<engine::Transform> TipRoot;
    // Idle toasts.
    engine::Ref<engine::Transform> CacheRoot;
    engine::Ref<engine::CanvasGroup> Mask;
    engine::Ref<engine::CanvasGroup> Sevices;
    engine::Ref<engine::Button> BtnService;
    engine::Ref<engine::CanvasGroup> Privacy;
    engine::Ref<engine::Button> BtnPrivacy;

    // One flag, not a count: every showing sets it and every dismissal clears it,
    // even while other messages are still up. The character ignores taps while set.
    static bool IsTipsShow() { return isTipsShow_; }
    static void SetIsTipsShow(bool shown) { isTipsShow_ = shown; }

    void OnStart() override;

    void ShowTips(const std::string& content, bool autoDispel);
    void ShowConfirmTip(const std::string& content, const std::string& btnContent, UI_TipItem::Callback onClick);
    void ShowTextureTip(const std::string& content, const std::string& btnContent, UI_TipItem::Callback onClick);
    void ShowChoseTip(const std::string& content, const std::string& btnContent, const std::string& cancelText,
                      UI_TipItem::Callback onClick, UI_TipItem::Callback onClickCancel);
    void ShowProgressTip(const std::string& content, UI_TipItem::Callback onClick);
    // The bar moves towards value over the next frames.
    void UpdateProgressTip(const std::string& content, float value);
    // The bar jumps to value.
    void UpdateProgressTipForce(const std::string& content, float value);
    // Fills the bar and lets the progress dialog's button respond from now on.
    void SetProgressTipCompleted(const std::string& content);
    void ShowMask(bool show);

    void ShowLetterWindow();
    void ShowServices();
    void ShowPrivacy();
    void ShowPrivacyLoginTip();
    void AgreeService();
    void AgreePrivacy();

    // The recycle callback of every toast: back to the pool.
    void OnRecycleItem(UI_TipItem& item);

private:
    UI_TipItem& GetTipItem();
    static void ShowDialog(UI_TipItem& item, const std::string& content, const std::string& btnContent,
                           UI_TipItem::Callback onClick);
    void OnPrivacyLoginConfirmed();
    // Ticks the first-run window's agreement box once everything needed is agreed to.
    static void TickLoginAgreement(const UserFunctionData& user);

    // Idle toasts, last in first out.
    std::vector<engine::Ref<UI_TipItem>> ItemsStack;
    // Toasts in use, in order of showing.
    std::vector<engine::Ref<UI_TipItem>> ItemsUsing;

    static inline bool isTipsShow_ = false;
};

}  // namespace app
