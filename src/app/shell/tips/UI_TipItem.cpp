/*
 * Drives one message from ShowTip to its dismissal. Update moves the progress bar and counts the
 * display time, and both a timeout and the main button end in RecycleItem, while the cancel button
 * has its own path. The owner supplies the callbacks, and canClick blocks every way of dismissal
 * while it is false.
 */
#include "app/shell/tips/UI_TipItem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/shell/UIUtility.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

// Within this distance the bar snaps to its target instead of creeping on.
constexpr float ProgressSnapDistance = 0.05f;

}  // namespace

void UI_TipItem::Start() {
    BtnClick->onClick.AddListener([this] { RecycleItem(); });
    if (BtnCancel) BtnCancel->onClick.AddListener([this] { OnClickCancel(); });
    // A progress dialog waits for its completion before its button responds.
    canClick = !ProgressBar;
}

void UI_TipItem::Update() {
    const float deltaTime = engine::Time::deltaTime();
    StepProgress(deltaTime);
    StepDisplayTime(deltaTime);
}

// Covers a share of the remaining distance each frame: from 0 towards 1 with frames of 0.1 s the
// share is 0.2, giving 0.2, then 0.36. Such steps shrink without quite arriving, hence the snap.
void UI_TipItem::StepProgress(float deltaTime) {
    if (!SetTargetProgress) return;
    if (!ProgressBar) {
        SetTargetProgress = false;
        return;
    }
    const float value = ProgressBar->value();
    if (std::abs(TargetProgress - value) <= ProgressSnapDistance) {
        ProgressBar->SetValue(TargetProgress);
        SetTargetProgress = false;
        return;
    }
    // A frame of half a second or more gives 1 and lands on the target instead of overshooting it.
    const float step = std::clamp(deltaTime * 2, 0.0f, 1.0f);
    ProgressBar->SetValue(value + (TargetProgress - value) * step);
}

void UI_TipItem::StepDisplayTime(float deltaTime) {
    if (!isShow || ignoreDisplayTime) return;
    curTime += deltaTime;
    if (curTime >= DisplayTime) {
        RecycleItem();
        curTime = 0;
    }
}

void UI_TipItem::ShowTip() {
    UIUtility::SetCanvasActive(*Canvas, true);
    isShow = true;
    // A reused item must not inherit time already counted, or it would vanish early.
    curTime = 0;
}

void UI_TipItem::SetContent(const std::string& content) { Content->SetText(content); }

void UI_TipItem::SetButtonText(const std::string& text) {
    if (BtnText) BtnText->SetText(text);
}

void UI_TipItem::SetButtonCancelText(const std::string& text) {
    if (BtnCancelText) BtnCancelText->SetText(text);
}

void UI_TipItem::SetIgnoreDisplay() { ignoreDisplayTime = true; }

void UI_TipItem::Init(Callback recycle) { OnRecycle = std::move(recycle); }

void UI_TipItem::Init(Callback recycle, Callback onCancel) {
    OnRecycle = std::move(recycle);
    OnCancel = std::move(onCancel);
}

void UI_TipItem::UpdateProgress(float progress) {
    TargetProgress = progress;
    SetTargetProgress = true;
}

// Drops any pending target first, otherwise StepProgress would pull the bar away again.
void UI_TipItem::UpdateProgressForce(float progress) {
    SetTargetProgress = false;
    if (ProgressBar) ProgressBar->SetValue(progress);
}

void UI_TipItem::SetCanClick() { canClick = true; }

void UI_TipItem::OnReset() {
    isShow = false;
    ignoreDisplayTime = false;
    curTime = 0;
}

// The tip flag is lowered before the callback runs, so a callback that opens another message can
// raise it again and have it stay up.
void UI_TipItem::RecycleItem() {
    if (!canClick) return;
    UI_TipWindow::SetIsTipsShow(false);
    HideCanvas();
    if (!DontRecycle) OnReset();
    // A copy: the callback may show this dialog again and so replace its own slot.
    if (Callback recycle = OnRecycle) recycle(*this);
    ResetProgressBar();
}

void UI_TipItem::OnClickCancel() {
    if (!canClick) return;
    if (Callback cancel = OnCancel) cancel(*this);
    // The cancel action serves one showing, whereas OnRecycle is kept because pooled toasts need
    // it every time they are dismissed.
    OnCancel = nullptr;
    HideCanvas();
    UI_TipWindow::SetIsTipsShow(false);
    if (!DontRecycle) OnReset();
    ResetProgressBar();
}

void UI_TipItem::HideCanvas() { UIUtility::SetCanvasActive(*Canvas, false); }

void UI_TipItem::ResetProgressBar() {
    if (ProgressBar) ProgressBar->SetValue(0);
}

}  // namespace app
