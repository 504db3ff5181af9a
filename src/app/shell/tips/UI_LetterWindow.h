#pragma once

#include "app/shell/UI_Base.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace app {

// A letter to the user: back, read (opens the product page and marks the letter
// read), feedback (opens the questionnaire) and copy-contact buttons.
class UI_LetterWindow : public UI_Base {
public:
    engine::Ref<engine::Button> BtnBack;
    engine::Ref<engine::Button> BtnRead;
    engine::Ref<engine::Button> BtnFeedBack;
    engine::Ref<engine::Button> BtnCallUs;

    void OnStart() override;
    void OnHide() override;

    void OnBack();
    void OnRead();
    void OnFeedBackJump();
    void OnCopyCallUs();
};

}  // namespace app
