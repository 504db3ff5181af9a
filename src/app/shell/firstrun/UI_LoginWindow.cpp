/*
 * Runs the first-run dialogue as a chain of fades driven by flags. OnShow starts a task that
 * raises the first flag, and Update then passes it from one greeting line to the next and on to
 * the input group. OnSetName checks and records the name, then starts the congratulation fade, and
 * DelayToShowHome waits for that fade before calling Hide. The tasks only wait and set flags,
 * while Update moves the alphas, so both halves must agree on the thresholds.
 */
#include "app/shell/firstrun/UI_LoginWindow.h"

#include <string>

#include <utf8.h>

#include "app/character/Live2dController.h"
#include "app/design/UI_DesignMenuBar.h"
#include "app/shell/UIManager.h"
#include "app/shell/UIUtility.h"
#include "app/shell/ads/Ads_CJS.h"
#include "app/shell/effects/BgEffectController.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "app/shell/user/PlayerData.h"
#include "app/shell/user/UserFunctionData.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

// Counted in UTF-16 units: six Chinese characters of the basic plane fit, but an emoji outside it
// takes two, so three fit and four (8 units) are refused.
constexpr std::size_t MaxNameLength = 6;

// Names are measured as the phone's strings count them: in UTF-16 code units.
std::size_t Utf16Length(const std::string& text) { return utf8::utf8to16(text).size(); }

}  // namespace

void UI_LoginWindow::OnStart() {
    UI_Base::OnStart();
    BtnCompleted->onClick.AddListener([this] { OnSetName(); });
    BtnService->onClick.AddListener([this] { OnShowService(); });
    BtnPrivacy->onClick.AddListener([this] { OnShowPrivacy(); });
    CheckToggle->onClick.AddListener([this] { OnShowPrivacyTip(); });
}

bool UI_LoginWindow::FadeIn(engine::CanvasGroup& group, float step) {
    if (group.alpha >= 0.99f) return false;
    group.alpha += step * engine::Time::deltaTime();
    return true;
}

// The blocks stand in the order of the chain, so a finished fade starts the next one in the same
// frame. At the default 2.5 alpha per second a fade from 0 takes about 0.4 s.
void UI_LoginWindow::Update() {
    if (IsCompleted) FadeIn(*CongratuCanvas, StepAlpha);
    if (showTextItem01 && !FadeIn(*ImgText01, scaleStep)) {
        ImgText01->alpha = 1;
        showTextItem01 = false;
        showTextItem02 = true;
    }
    if (showTextItem02 && !FadeIn(*ImgText02, scaleStep)) {
        ImgText02->alpha = 1;
        showTextItem02 = false;
        showInput = true;
    }
    if (showInput && !FadeIn(*NormalCanvas, scaleStep)) {
        showInput = false;
        // Below 1 so that SetCanvasActive counts it hidden and turns its input on.
        NormalCanvas->alpha = 0.9f;
        UIUtility::SetCanvasActive(*NormalCanvas, true);
    }
    if (hideWindow) {
        engine::CanvasGroup& group = Group();
        if (group.alpha > 0.01f) group.alpha -= scaleStep * engine::Time::deltaTime();
    }
}

void UI_LoginWindow::OnShow() {
    UI_Base::OnShow();
    StartTask(PlayFirstLookAudio());
}

engine::Task UI_LoginWindow::PlayFirstLookAudio() {
    co_await halfSec;
    showTextItem01 = true;
    Live2dController::Instance().PlayFirstLookAudio();
}

// Only ever turns the tick on; OnShowPrivacyTip is what clears it.
void UI_LoginWindow::ToggleAgreeService() { UIUtility::SetCanvasActive(*CheckCanvas, true); }

void UI_LoginWindow::OnShowService() { UIManager::Instance().UITipWindow->ShowServices(); }

void UI_LoginWindow::OnShowPrivacy() { UIManager::Instance().UITipWindow->ShowPrivacy(); }

// The check box works both ways: without full agreement it asks for it, otherwise it withdraws the
// privacy agreement and removes the tick.
void UI_LoginWindow::OnShowPrivacyTip() {
    UserFunctionData& user = UserFunctionData::Instance();
    if (!user.IsAllServiceAgree()) {
        UIManager::Instance().UITipWindow->ShowPrivacyLoginTip();
        return;
    }
    user.SetPrivacyAgree(false);
    UIUtility::SetCanvasActive(*CheckCanvas, false);
}

void UI_LoginWindow::OnSetName() {
    UIManager& ui = UIManager::Instance();
    // A copy: recording the name rewrites every owner-name field, this one included.
    const std::string name = NameInput->text();
    if (name.empty()) {
        ui.ShowConfirmTip("称呼不能为空哦", "收 到");
        return;
    }
    // The message below spells out the limit of six, so it has to change together with
    // MaxNameLength.
    if (Utf16Length(name) > MaxNameLength) {
        ui.ShowConfirmTip("称呼最多六个字哦", "收 到");
        return;
    }
    if (!UserFunctionData::Instance().IsAllServiceAgree()) {
        ui.UITipWindow->ShowPrivacyLoginTip();
        return;
    }
    PlayerData::Instance().RecordName(name);
    UserName->SetText(name);
    Live2dController::Instance().PlayWelcomeAudio();
    BgEffectController::Instance().PlayCongratulateEfc();
    UIUtility::SetCanvasActive(*NormalCanvas, false);
    StartTask(DelayToShowHome());
    IsCompleted = true;
    // Reached only past the agreement check above.
    Ads_CJS::Instance().InitAdSdk(false);
}

// Waits for 0.95, below the 0.99 where FadeIn stops, so the loop is sure to end. oneSec then holds
// the congratulation for 2 seconds before the window closes.
engine::Task UI_LoginWindow::DelayToShowHome() {
    while (CongratuCanvas->alpha < 0.95f) co_await waitFrame;
    IsCompleted = false;
    co_await oneSec;
    const UI_DesignMenuBar* designBar = UIManager::Instance().UIDesignMenuBar.Get();
    if (designBar && designBar->curCharaIns) Live2dController::Instance().CanInteract = true;
    Hide();
}

void UI_LoginWindow::Hide() {
    hideWindow = true;
    StartTask(HideEfc());
}

// Finishes what Hide began. In half a second the default step takes off up to 1.25 alpha, enough
// for a full fade; a scaleStep below 2 would end in a visible jump to 0. Input and raycasts go off
// as well, since alpha alone does not stop a transparent group from catching touches.
engine::Task UI_LoginWindow::HideEfc() {
    co_await halfSec;
    hideWindow = false;
    engine::CanvasGroup& group = Group();
    group.alpha = 0;
    group.interactable = false;
    group.blocksRaycasts = false;
    SetIsShow(false);
    OnHide();
}

void UI_LoginWindow::OnHide() {
    UI_Base::OnHide();
    if (!UserFunctionData::Instance().HasReadLetter()) UIManager::Instance().UITipWindow->ShowLetterWindow();
}

}  // namespace app
