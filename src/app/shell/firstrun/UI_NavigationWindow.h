#pragma once

#include "app/shell/UI_Base.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace app {

class UI_ButtonToggle;
class UI_TipItem;

// The bottom bar that switches the four main windows and highlights the tab of the current one.
class UI_NavigationWindow : public UI_Base {
public:
    engine::Ref<engine::Button> BtnHome;
    engine::Ref<UI_ButtonToggle> HomeToggle;
    engine::Ref<engine::Button> BtnChara;
    engine::Ref<UI_ButtonToggle> CharaToggle;
    engine::Ref<engine::Button> BtnNotion;
    engine::Ref<UI_ButtonToggle> NotionToggle;
    engine::Ref<engine::Button> BtnSetting;
    engine::Ref<UI_ButtonToggle> SettingToggle;

    void OnStart() override;

    // Un-highlights the last tab (when there is one) and highlights curToggle.
    void ActToggle(UI_ButtonToggle& curToggle);
    // A dialog callback: opens the product's web page in the browser.
    void ShowAlbumUrl(UI_TipItem& item);

    void OnBackToHome();
    void OnBackToChara();
    void OnBackToNotion();
    void OnBackToSetting();

private:
    // None until the start-up sequence highlights the home tab.
    engine::Ref<UI_ButtonToggle> lastToggle;
};

}  // namespace app
