#pragma once

#include "app/shell/UI_Base.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Wait.h"

namespace engine {
class Button;
class CanvasGroup;
class InputField;
class Text;
}  // namespace engine

namespace app {

// The first-run window: greets the user, asks for the name the character will use
// and for the privacy agreement, then fades out to the home screen.
class UI_LoginWindow : public UI_Base {
public:
    engine::Ref<engine::InputField> NameInput;
    engine::Ref<engine::Button> BtnCompleted;
    // Shows the name once it is confirmed.
    engine::Ref<engine::Text> UserName;
    // Fades in after the name is confirmed.
    engine::Ref<engine::CanvasGroup> CongratuCanvas;
    // The name field, the buttons and the agreement box.
    engine::Ref<engine::CanvasGroup> NormalCanvas;
    // Alpha per second of the congratulation fade.
    float StepAlpha = 1.5f;
    // Two greeting lines, faded in one after the other.
    engine::Ref<engine::CanvasGroup> ImgText01;
    engine::Ref<engine::CanvasGroup> ImgText02;
    // Alpha per second of the greeting, input and closing fades.
    float scaleStep = 2.5f;
    // The agreement check box and the tick inside it.
    engine::Ref<engine::Button> CheckToggle;
    engine::Ref<engine::CanvasGroup> CheckCanvas;
    engine::Ref<engine::Button> BtnService;
    engine::Ref<engine::Button> BtnPrivacy;

    void OnStart() override;
    void Update() override;
    void OnShow() override;
    // Fades out instead of hiding at once.
    void Hide() override;
    // Shows the letter when it has not been read.
    void OnHide() override;

    // Ticks the agreement box; called by the agreement panels.
    void ToggleAgreeService();

    void OnSetName();
    void OnShowService();
    void OnShowPrivacy();
    void OnShowPrivacyTip();

private:
    engine::Task PlayFirstLookAudio();
    engine::Task DelayToShowHome();
    engine::Task HideEfc();
    // Grows the alpha by step per second while it is below 0.99; false once it is not.
    static bool FadeIn(engine::CanvasGroup& group, float step);

    engine::Wait::NextFrame waitFrame;
    engine::Wait::Seconds oneSec{2};
    engine::Wait::Seconds halfSec{0.5};
    // The congratulation group is fading in.
    bool IsCompleted = false;
    // Which fade-in is running.
    bool showTextItem01 = false;
    bool showTextItem02 = false;
    bool showInput = false;
    // The closing fade is running.
    bool hideWindow = false;
};

}  // namespace app
