/*
 * Connects the four tab buttons to UIManager's window switches. Each handler first asks UIManager
 * to change the window and then moves the highlight through ActToggle, which remembers the lit tab
 * in lastToggle.
 */
#include "app/shell/firstrun/UI_NavigationWindow.h"

#include "app/shell/UIManager.h"
#include "app/shell/firstrun/UI_ButtonToggle.h"
#include "engine/core/Application.h"
#include "engine/ui/Button.h"

namespace app {

void UI_NavigationWindow::OnStart() {
    UI_Base::OnStart();
    BtnHome->onClick.AddListener([this] { OnBackToHome(); });
    BtnChara->onClick.AddListener([this] { OnBackToChara(); });
    BtnNotion->onClick.AddListener([this] { OnBackToNotion(); });
    BtnSetting->onClick.AddListener([this] { OnBackToSetting(); });
}

// The old tab is cleared before the new one is lit, so pressing the current tab again leaves it
// highlighted.
void UI_NavigationWindow::ActToggle(UI_ButtonToggle& curToggle) {
    if (lastToggle) lastToggle->Active(false);
    curToggle.Active(true);
    lastToggle = &curToggle;
}

// The item is unused; the parameter is there to fit UI_TipItem::Callback.
void UI_NavigationWindow::ShowAlbumUrl(UI_TipItem& item) {
    (void)item;
    engine::Application::OpenURL(UIManager::Instance().AlbumUrl);
}

void UI_NavigationWindow::OnBackToHome() {
    UIManager::Instance().BackToHome();
    ActToggle(*HomeToggle);
}

void UI_NavigationWindow::OnBackToChara() {
    UIManager::Instance().BackToChara();
    ActToggle(*CharaToggle);
}

void UI_NavigationWindow::OnBackToNotion() {
    UIManager::Instance().BackToNotion();
    ActToggle(*NotionToggle);
}

void UI_NavigationWindow::OnBackToSetting() {
    UIManager::Instance().BackToSetting();
    ActToggle(*SettingToggle);
}

}  // namespace app
