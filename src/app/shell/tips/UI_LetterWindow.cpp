/*
 * Handles the letter's four buttons. Back and read both close the window, but only read records
 * the letter as read, which UI_LoginWindow::OnHide checks before opening it.
 */
#include "app/shell/tips/UI_LetterWindow.h"

#include "app/design/UI_MobileHome.h"
#include "app/shell/UIManager.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "app/shell/user/UserFunctionData.h"
#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace app {

void UI_LetterWindow::OnStart() {
    UI_Base::OnStart();
    BtnBack->onClick.AddListener([this] { OnBack(); });
    BtnRead->onClick.AddListener([this] { OnRead(); });
    BtnFeedBack->onClick.AddListener([this] { OnFeedBackJump(); });
    BtnCallUs->onClick.AddListener([this] { OnCopyCallUs(); });
}

// Lowers the flag that UI_TipWindow::ShowLetterWindow raised.
void UI_LetterWindow::OnHide() { UI_TipWindow::SetIsTipsShow(false); }

void UI_LetterWindow::OnBack() { Hide(); }

void UI_LetterWindow::OnRead() {
    UIManager& shell = UIManager::Instance();
    engine::Application::OpenURL(shell.AlbumUrl);
    Hide();
    UserFunctionData::Instance().SetReadLetter();
    // The home window may be absent, and its button may have no graphic; the letter is already
    // recorded as read by then, and only the recolouring is skipped.
    if (UI_MobileHome* home = shell.UIMobileHome.Get()) {
        engine::Graphic* graphic = home->BtnLetter->targetGraphic.Get();
        if (graphic) graphic->SetColor(home->LetterReaded);
    }
}

void UI_LetterWindow::OnFeedBackJump() { engine::Application::OpenURL(UIManager::Instance().FeedBackUrl); }

// The confirm dialog is the user's only sign that the clipboard changed.
void UI_LetterWindow::OnCopyCallUs() {
    engine::Application::SetSystemCopyBuffer(ContactId);
    UIManager::Instance().ShowConfirmTip(CopiedContactTip, "好 的");
}

}  // namespace app
