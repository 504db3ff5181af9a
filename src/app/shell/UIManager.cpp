/*
 * Passes requests on to the windows it refers to, and keeps track of the current main window and
 * of the album data being edited. Awake fits the canvas, selects home, then starts the player data
 * and either the login or the letter and ads. Album work has an order: InitModeDataConfig loads
 * AllModeConfig, GetAlbumModeGroup finds or makes ModeDataGroup, TryToAddCurAlbumModeGroup puts it
 * into the collection, and SaveModeDataToPersistent writes the file. Saving photos also needs
 * PhotoLibrary to be set.
 */
#include "app/shell/UIManager.h"

#include <stdexcept>

#include "app/character_editor/UI_CharaArchiveWindow.h"
#include "app/character_editor/UI_Character.h"
#include "app/character_editor/UIChara_UploadTexture.h"
#include "app/character_editor/UI_ColorHandle.h"
#include "app/character_editor/UI_CreateParts.h"
#include "app/design/AlbumDataResConfig.h"
#include "app/design/AlbumModeConfigs.h"
#include "app/design/AlbumPhotoSaver.h"
#include "app/design/UI_DesignMenuBar.h"
#include "app/design/UI_MobileHome.h"
#include "app/reminders/NotionDataGroup.h"
#include "app/reminders/TimeManager.h"
#include "app/reminders/UI_NotionDetailWindow.h"
#include "app/reminders/UI_NotionWindow.h"
#include "app/settings/UI_SettingWindow.h"
#include "app/shell/UIUtility.h"
#include "app/shell/ads/Ads_CJS.h"
#include "app/shell/firstrun/UI_LoginWindow.h"
#include "app/shell/firstrun/UI_NavigationWindow.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "app/shell/user/PlayerData.h"
#include "app/shell/user/UserFunctionData.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace app {

void UIManager::Awake() {
    // The canvas is fitted to the screen before its rect is measured. The scale is screen pixels
    // per canvas unit: 1080 pixels over a canvas 720 units wide give 1.5.
    RootCanvas->AlignToScreen();
    pixelScale_ = static_cast<float>(engine::Screen::width()) / RootCanvas->gameObject().rectTransform()->rect().width;
    engine::Application::SetTargetFrameRate(TargetFrameRate);
    OnMobileAwale();
}

void UIManager::Update() { TimeManager::Instance().OnUpdate(); }

// The order matters: SwitchMainWindow dereferences CurWindow, so home is made current first, and
// PlayerData is initialised before InitForMobile asks it about first use.
void UIManager::OnMobileAwale() {
    AutoSelectHome();
    PlayerData::Instance().Init();
    InitForMobile();
}

void UIManager::AutoSelectHome() {
    // Assigned directly, since SwitchMainWindow would first hide the window CurWindow refers to.
    // Once home is current, a further switch to home returns at once.
    CurWindow = UIMobileHome.Get();
    UINavigationWindow->ActToggle(*UINavigationWindow->HomeToggle);
}

void UIManager::InitForMobile() {
    // On first use the early return skips both the letter and the start of the ads. On later
    // starts the letter is shown as long as it counts as unread, and the ads are started either
    // way.
    if (PlayerData::Instance().IsFirstUse()) {
        ShowMain();
        UILoginWindow->Show();
        return;
    }
    if (!UserFunctionData::Instance().HasReadLetter()) UITipWindow->ShowLetterWindow();
    TryToCallAds();
}

void UIManager::TryToCallAds() { Ads_CJS::Instance().InitAdSdk(true); }

void UIManager::ShowMain() { UIUtility::SetCanvasActive(*MainCanvas, false); }

void UIManager::RestartOrKillApp() {
    // Does nothing in the editor, so a session there keeps running.
    if (engine::Application::isEditor()) return;
    engine::Application::Quit();
}

// Asking for the current window changes nothing, which avoids hiding and showing it again.
// CurWindow is updated last, so it still refers to the old window while Hide and Show run.
// Switching to home also brings back the navigation bar; other targets leave the bar as it is.
void UIManager::SwitchMainWindow(UI_Base& target) {
    if (CurWindow == &target) return;
    CurWindow->Hide();
    target.Show();
    if (&target == UIMobileHome.Get()) UINavigationWindow->Show();
    CurWindow = &target;
}

void UIManager::BackToHome() { SwitchMainWindow(*UIMobileHome); }
void UIManager::BackToChara() { SwitchMainWindow(*UICharacter); }
void UIManager::BackToNotion() { SwitchMainWindow(*UINotionWindow); }
void UIManager::BackToSetting() { SwitchMainWindow(*UISettingWindow); }

// Unlike the BackTo methods, these four only show a window: the current one is not hidden and
// CurWindow does not change. A later BackTo call therefore still hides the window CurWindow names,
// not the one shown here.
void UIManager::SwitchWindowToHome() { UIMobileHome->Show(); }
void UIManager::SwitchWindowToCharacter() { UICharacter->Show(); }
void UIManager::SwitchWindowToNotion() { UINotionWindow->Show(); }
void UIManager::SwitchWindowToSetting() { UISettingWindow->Show(); }

void UIManager::SwitchWindowToCharacterAndJumpToCreate() {
    DisplayBottomNavBar(false);
    SwitchWindowToCharacter();
    // The flag is set before OnClickCreate, so it is already in place when the create step runs.
    UICharacter->NeedShowBack = true;
    UICharacter->OnClickCreate();
}

void UIManager::DisplayBottomNavBar(bool display) {
    if (display)
        UINavigationWindow->Show();
    else
        UINavigationWindow->Hide();
}

void UIManager::DisplayCreateParts(bool toggle) {
    if (toggle)
        UICreateParts->Show();
    else
        UICreateParts->Hide();
}

void UIManager::ShowCharaArchiveWindow() { UICharaArchiveWindow->Show(); }

void UIManager::SwitchCanvasCamForCapture(engine::Camera& cam) { UICanvas->worldCamera = &cam; }

void UIManager::ShowNotionDetailWindow() { UIDetailWindow->Show(); }

// The entry and its list item are set before the window appears; the overload without arguments
// skips that and shows the window as it stands.
void UIManager::ShowNotionDetailWindow(const std::shared_ptr<NotionData>& data, UI_NotionItem& item) {
    UIDetailWindow->Init(data, item);
    UIDetailWindow->Show();
}

void UIManager::ToggleConnect() { UIMobileHome->AliveSyncButton(); }

void UIManager::DisplayHomeWindowDesignHeadBar(bool display) {
    UIUtility::SetCanvasActive(*UIMobileHome->DesignMenu, display);
}

void UIManager::ShowDesignBar() { UIDesignMenuBar->Show(); }
void UIManager::HideDesignBar() { UIDesignMenuBar->Hide(); }

void UIManager::DisplayContentBtnCanvas(bool display) {
    UIUtility::SetCanvasActive(*UIDesignMenuBar->ModeContentCanvas, display);
}

void UIManager::ShowCharaColorHandle(float r, float g, float b, std::function<void(engine::Color)> onSelectColor,
                                     std::function<void(engine::Color)> onUpdateColor, std::function<void()> onBack) {
    // The picker is the one UICreateParts refers to, and it is shown without showing that window.
    // Its start colour and callbacks are handed over afresh on each call, before Show.
    UI_ColorHandle& colorHandle = *UICreateParts->ColorHandle;
    colorHandle.Init(r, g, b, std::move(onSelectColor), std::move(onUpdateColor), std::move(onBack));
    colorHandle.Show();
}

void UIManager::ShowUploadTextureWindow(
    std::function<void(std::shared_ptr<engine::Texture2D>, const std::string&)> applyTexture,
    std::shared_ptr<engine::Texture2D> tex, const std::string& fileName, const std::string& saveName,
    std::shared_ptr<engine::Texture2D> outMask, std::shared_ptr<engine::Texture2D> captureMask) {
    // The masks are set before Init, so they are in place when the texture and its names arrive,
    // and the window is shown last.
    UICharaUploadTextureWindow->SetMaskTex(std::move(outMask), std::move(captureMask));
    UICharaUploadTextureWindow->Init(std::move(applyTexture), std::move(tex), fileName, saveName);
    UICharaUploadTextureWindow->Show();
}

// The group is held by the notion window, so the methods below work on that window's data and not
// on a list of the manager's own.
std::shared_ptr<NotionDataGroup> UIManager::GetNotionGroupData() { return UINotionWindow->NotionGroup; }

// The list on screen is updated only after the group has accepted the entry; when it refuses, the
// view stays untouched and the caller gets false.
bool UIManager::AddNotionData(const std::shared_ptr<NotionData>& data) {
    if (!GetNotionGroupData()->UpdateItem(data)) return false;
    UINotionWindow->UpdateNotionScroll(data);
    return true;
}

bool UIManager::UpdateNotionData(const std::shared_ptr<NotionData>& srcData,
                                 const std::shared_ptr<NotionData>& targetData) {
    NotionDataGroup& group = *GetNotionGroupData();
    // The new entry goes in before the old one is removed, so a refused update leaves the old one
    // in the group. The scroll view is not updated here, unlike in AddNotionData.
    if (!group.UpdateItem(targetData)) return false;
    group.RemoveData(srcData);
    return true;
}

void UIManager::ShowTips(const std::string& content, bool autoDispel) { UITipWindow->ShowTips(content, autoDispel); }

void UIManager::ShowConfirmTip(const std::string& content, const std::string& btnContent, TipCallback onClick) {
    UITipWindow->ShowConfirmTip(content, btnContent, std::move(onClick));
}

void UIManager::ShowTextureTip(const std::string& content, const std::string& btnContent, TipCallback onClick) {
    UITipWindow->ShowTextureTip(content, btnContent, std::move(onClick));
}

void UIManager::ShowChoseTip(const std::string& content, const std::string& btnContent, const std::string& cancelText,
                             TipCallback onClick, TipCallback onClickCancel) {
    UITipWindow->ShowChoseTip(content, btnContent, cancelText, std::move(onClick), std::move(onClickCancel));
}

void UIManager::ShowProgressTip(const std::string& content, TipCallback onClick) {
    UITipWindow->ShowProgressTip(content, std::move(onClick));
}

void UIManager::UpdateProgressTip(const std::string& content, float value, bool force) {
    if (force)
        UITipWindow->UpdateProgressTipForce(content, value);
    else
        UITipWindow->UpdateProgressTip(content, value);
}

void UIManager::SetProgressTipCompleted(const std::string& content) { UITipWindow->SetProgressTipCompleted(content); }

void UIManager::ShowMask(bool show) { UITipWindow->ShowMask(show); }

std::shared_ptr<AlbumModeConfigs> UIManager::InitModeDataConfig() {
    AllModeConfig = AlbumModeConfigs::LoadOrCreate(AlbumModePath(), TimeManager::Instance().GetClock());
    return AllModeConfig;
}

// Returns what the file holds and leaves AllModeConfig alone, whereas InitModeDataConfig replaces
// it.
std::shared_ptr<AlbumModeConfigs> UIManager::LoadAlbumModeConfig() {
    return AlbumModeConfigs::LoadFromFile(AlbumModePath(), TimeManager::Instance().GetClock());
}

// The album file is written only when a collection is loaded, but the photo step runs in both
// cases. It throws without a PhotoLibrary, and by then the file has already been written.
void UIManager::SaveModeDataToPersistent() {
    if (AllModeConfig) AllModeConfig->SaveToFile(AlbumModePath());
    CheckAndCacheAlbumPhoto();
}

// This is the collection's own selection, which can differ from ModeDataGroup until
// TryToAddCurAlbumModeGroup makes them the same. Null when no collection is loaded.
std::shared_ptr<AlbumModeGroup> UIManager::GetCurSelectAlbumMode() const {
    return AllModeConfig ? AllModeConfig->GetCurSelectAlbumMode() : nullptr;
}

// Makes the group found under fileName the current one. An unknown name gives an empty group with
// isNew true; it is not yet in the collection, and fileName is not written into it here. Without a
// collection the result is null, isNew is false and the current group stays as it was.
std::shared_ptr<AlbumModeGroup> UIManager::GetAlbumModeGroup(const std::string& fileName, bool& isNew) {
    isNew = false;
    if (!AllModeConfig) return nullptr;
    ModeDataGroup = AllModeConfig->QueryAlbumModeGroup(nrbf::String(fileName));
    if (!ModeDataGroup) {
        ModeDataGroup = std::make_shared<AlbumModeGroup>();
        isNew = true;
    }
    return ModeDataGroup;
}

void UIManager::TryToAddCurAlbumModeGroup() {
    if (!AllModeConfig || !ModeDataGroup) return;
    // Looking the name up first keeps repeated calls from adding the group again; it becomes the
    // selected mode whether or not it was added.
    if (!AllModeConfig->QueryAlbumModeGroup(ModeDataGroup->ModeFileName)) AllModeConfig->AddAlbumModeGroup(ModeDataGroup);
    AllModeConfig->SetCurMode(ModeDataGroup);
}

// Replaces the current group without touching the collection. Null is accepted and makes
// GetAlbumData return null.
void UIManager::SetCurAlbumData(std::shared_ptr<AlbumModeGroup> data) { ModeDataGroup = std::move(data); }

std::shared_ptr<AlbumModeData> UIManager::GetAlbumData(int index) const {
    return ModeDataGroup ? ModeDataGroup->GetAlbumData(index) : nullptr;
}

void UIManager::CheckAndCacheAlbumPhoto() {
    // Saving without a library is treated as a set-up error and throws, while the lookups in
    // AlbumResConfig below answer a missing config with null.
    if (!PhotoLibrary) throw std::logic_error("UIManager has no photo library to save from");
    AlbumPhotoSaver(*PhotoLibrary).CheckAndCacheAlbumPhoto(ModeDataGroup);
}

void UIManager::CheckAndCachePhotoTex(const nrbf::List<std::shared_ptr<PhotoData>>& photos) {
    if (!PhotoLibrary) throw std::logic_error("UIManager has no photo library to save from");
    AlbumPhotoSaver(*PhotoLibrary).CheckAndCachePhotoTex(photos);
}

// The resource config is optional: without it this does nothing and the three asset lookups return
// null, which callers must be ready for.
void UIManager::InitAlbumResConfig() {
    if (AlbumResConfig) AlbumResConfig->Init();
}

std::shared_ptr<const engine::Prefab<UI_AlbumMode>> UIManager::GetAlbumAsset(const std::string& fileName) const {
    return AlbumResConfig ? AlbumResConfig->GetModeAsset(fileName) : nullptr;
}

std::shared_ptr<const engine::Prefab<UI_TimeWidget>> UIManager::GetTimeAsset(const std::string& fileName) const {
    return AlbumResConfig ? AlbumResConfig->GetTimeAsset(fileName) : nullptr;
}

std::shared_ptr<const engine::Prefab<UI_CharaIcon>> UIManager::GetCharaIconAsset(const std::string& fileName) const {
    return AlbumResConfig ? AlbumResConfig->GetCharaIconAsset(fileName) : nullptr;
}

void UIManager::SetModeActive(bool active, bool dispose) {
    // Without a design bar the call is ignored.
    if (UIDesignMenuBar) UIDesignMenuBar->SetModeActive(active, dispose);
}

const std::string& UIManager::AlbumModePath() {
    // Joined on first use and kept, so a later change of the data path is not picked up. The two
    // parts are put together with no separator added between them.
    if (AlbumModePath_.empty()) AlbumModePath_ = engine::Application::persistentDataPath() + AlbumModeConfigs::FilePath;
    return AlbumModePath_;
}

}  // namespace app
