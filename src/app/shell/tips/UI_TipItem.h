#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class CanvasGroup;
class Slider;
class Text;
}  // namespace engine

namespace app {

// One message: a pooled toast or one of the fixed dialogs. It counts its own
// display time and smooths its progress bar every frame.
class UI_TipItem : public engine::Component {
public:
    // Receives the item it belongs to; empty when the button should only close.
    using Callback = std::function<void(UI_TipItem&)>;

    engine::Ref<engine::CanvasGroup> Canvas;
    engine::Ref<engine::Button> BtnClick;
    // Only the choose dialog has one.
    engine::Ref<engine::Button> BtnCancel;
    engine::Ref<engine::Text> Content;
    engine::Ref<engine::Text> BtnText;
    engine::Ref<engine::Text> BtnCancelText;
    // Run on dismissal through the main button or by time.
    Callback OnRecycle;
    // Run when the cancel button is pressed.
    Callback OnCancel;
    // Seconds an item stays up unless it ignores its display time.
    float DisplayTime = 1;
    // Set in the layout: dismissal then keeps the display-time state as it is.
    bool DontRecycle = false;
    // Only the progress dialog has one; range 0 to 1.
    engine::Ref<engine::Slider> ProgressBar;
    float TargetProgress = 0;
    bool SetTargetProgress = false;
    bool canClick = true;

    void Start() override;
    void Update() override;

    void ShowTip();
    void SetContent(const std::string& content);
    void SetButtonText(const std::string& text);
    void SetButtonCancelText(const std::string& text);
    void SetIgnoreDisplay();
    void Init(Callback recycle);
    void Init(Callback recycle, Callback onCancel);
    // Moves the bar there over the next frames.
    void UpdateProgress(float progress);
    // Puts the bar there at once.
    void UpdateProgressForce(float progress);
    void SetCanClick();
    void OnReset();
    void RecycleItem();
    void OnClickCancel();

private:
    void StepProgress(float deltaTime);
    void StepDisplayTime(float deltaTime);
    void HideCanvas();
    void ResetProgressBar();

    float curTime = 0;
    bool isShow = false;
    bool ignoreDisplayTime = false;
};

}  // namespace app
