/*
 * Colours the home window's letter button and connects its click to the letter window.
 */
#include "app/design/UI_MobileHome.h"

#include "app/shell/UIManager.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "app/shell/user/UserFunctionData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace app {

void UI_MobileHome::OnStart() {
    UI_Base::OnStart();
    // The flag is read once, at start; OnShowLetter does not recolour the button.
    const bool read = UserFunctionData::Instance().HasReadLetter();
    BtnLetter->targetGraphic->SetColor(read ? LetterReaded : LetterNonRead);
    BtnLetter->onClick.AddListener([this] { OnShowLetter(); });
}

void UI_MobileHome::AliveSyncButton() { BtnDesignSync->targetGraphic->SetColor(SyncAliveColor); }

void UI_MobileHome::OnShowLetter() { UIManager::Instance().UITipWindow->ShowLetterWindow(); }

}  // namespace app
