#pragma once

#include <string>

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
    // How to reach us, put on the clipboard by BtnCallUs; a setting.
    std::string ContactId;

    void OnStart() override;
    void OnHide() override;

    void OnBack();
    void OnRead();
    void OnFeedBackJump();
    void OnCopyCallUs();

    static constexpr const char* CopiedContactTip = "已复制联系方式至剪贴板~";
};

}  // namespace app
