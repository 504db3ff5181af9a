#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/shell/SingletonMono.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "nrbf/List.h"

namespace engine {
class Camera;
class Canvas;
class CanvasGroup;
class Texture2D;
struct Color;
}  // namespace engine

namespace app {

class AlbumDataResConfig;
class PhotoCache;
class UI_AlbumMode;
class UI_CharaIcon;
class UI_TimeWidget;
struct AlbumModeConfigs;
struct AlbumModeData;
struct AlbumModeGroup;
struct PhotoData;
class UIChara_UploadTexture;
class UIWidget_BatteryCharge;
class UI_Base;
class UI_CharaArchiveWindow;
class UI_Character;
class UI_CreateParts;
class UI_DesignMenuBar;
class UI_LoginWindow;
class UI_MobileHome;
class UI_NavigationWindow;
class UI_NotionDetailWindow;
class UI_NotionItem;
class UI_NotionWindow;
class UI_ScrollPhotoSelect;
class UI_SettingWindow;
class UI_TipItem;
class UI_TipWindow;
struct NotionData;
struct NotionDataGroup;

// The shell: holds every window and the shared configuration, runs the start-up sequence
// when it is created, switches the four main windows and drives the clock every frame.
// Its references are set by the scene layout before its object becomes active.
class UIManager : public SingletonMono<UIManager> {
public:
    // A dialog's button callback; it receives the item it belongs to. Empty only closes.
    using TipCallback = std::function<void(UI_TipItem&)>;

    static constexpr int TargetFrameRate = 30;

    std::string AlbumUrl;
    std::string FeedBackUrl;
    engine::Ref<engine::Canvas> UICanvas;
    // The launch cover.
    engine::Ref<engine::CanvasGroup> MainCanvas;
    engine::Ref<UI_Base> CurWindow;
    engine::Ref<UI_Character> UICharacter;
    engine::Ref<UI_CreateParts> UICreateParts;
    engine::Ref<UI_NotionWindow> UINotionWindow;
    engine::Ref<UI_NotionDetailWindow> UIDetailWindow;
    engine::Ref<UI_MobileHome> UIMobileHome;
    engine::Ref<UI_DesignMenuBar> UIDesignMenuBar;
    engine::Ref<UI_ScrollPhotoSelect> UIPhotoSelect;
    engine::Ref<UI_SettingWindow> UISettingWindow;
    engine::Ref<UI_CharaArchiveWindow> UICharaArchiveWindow;
    engine::Ref<UI_NavigationWindow> UINavigationWindow;
    engine::Ref<UI_LoginWindow> UILoginWindow;
    engine::Ref<UIChara_UploadTexture> UICharaUploadTextureWindow;
    std::shared_ptr<AlbumModeConfigs> AllModeConfig;
    engine::Ref<engine::Canvas> RootCanvas;
    engine::Ref<engine::Camera> UICam;
    engine::Ref<UI_TipWindow> UITipWindow;
    std::shared_ptr<AlbumDataResConfig> AlbumResConfig;
    engine::Ref<UIWidget_BatteryCharge> UIBattery;
    // The photo library whose cache a design save writes from; set by the scene.
    const PhotoCache* PhotoLibrary = nullptr;
    // The design shown and edited; may be one not yet in AllModeConfig.
    std::shared_ptr<AlbumModeGroup> ModeDataGroup;

    // Screen pixels per unit of the root canvas.
    float PixelScale() const { return pixelScale_; }

    // The start-up sequence.
    void Awake() override;
    // Drives the minute clock; nothing else.
    void Update() override;

    void OnMobileAwale();
    void AutoSelectHome();
    void InitForMobile();
    void TryToCallAds();
    // Hides the launch cover.
    void ShowMain();
    // Quits on the desktop (the phone would restart instead); nothing in the editor.
    void RestartOrKillApp();

    // Main-window switch: nothing when target is already current.
    void BackToHome();
    void BackToChara();
    void BackToNotion();
    void BackToSetting();
    // Opens the character window over home straight into the parts editor; CurWindow stays.
    void SwitchWindowToCharacterAndJumpToCreate();

    void DisplayBottomNavBar(bool display);
    void DisplayCreateParts(bool toggle);
    void ShowCharaArchiveWindow();
    void SwitchCanvasCamForCapture(engine::Camera& cam);
    void ShowNotionDetailWindow();
    void ShowNotionDetailWindow(const std::shared_ptr<NotionData>& data, UI_NotionItem& item);
    // The device link calls it on the main thread once connected.
    void ToggleConnect();
    void DisplayHomeWindowDesignHeadBar(bool display);
    void ShowDesignBar();
    void HideDesignBar();
    // Shows or hides the design editor's slot back and save buttons.
    void DisplayContentBtnCanvas(bool display);

    // Opens the parts menu's colour picker on (r, g, b).
    void ShowCharaColorHandle(float r, float g, float b, std::function<void(engine::Color)> onSelectColor,
                              std::function<void(engine::Color)> onUpdateColor, std::function<void()> onBack);
    // Opens the custom texture capture over the photo tex.
    void ShowUploadTextureWindow(
        std::function<void(std::shared_ptr<engine::Texture2D>, const std::string&)> applyTexture,
        std::shared_ptr<engine::Texture2D> tex, const std::string& fileName, const std::string& saveName,
        std::shared_ptr<engine::Texture2D> outMask, std::shared_ptr<engine::Texture2D> captureMask);

    // The reminder set of the list window, and the two ways the editor enters reminders.
    std::shared_ptr<NotionDataGroup> GetNotionGroupData();
    bool AddNotionData(const std::shared_ptr<NotionData>& data);
    bool UpdateNotionData(const std::shared_ptr<NotionData>& srcData, const std::shared_ptr<NotionData>& targetData);

    // The design set and the design being edited.
    std::shared_ptr<AlbumModeConfigs> InitModeDataConfig();
    // The set stored in the design file; none when there is no file, or when the file cannot
    // be read back (it is moved aside, so the next save writes a fresh one).
    std::shared_ptr<AlbumModeConfigs> LoadAlbumModeConfig();
    // Writes the set, then the current design's photos into the photo library.
    void SaveModeDataToPersistent();
    std::shared_ptr<AlbumModeGroup> GetCurSelectAlbumMode() const;
    // The design of template fileName, or a new one (isNew) that is not in the set yet; it
    // becomes ModeDataGroup. None, with ModeDataGroup unchanged, before the set is loaded.
    std::shared_ptr<AlbumModeGroup> GetAlbumModeGroup(const std::string& fileName, bool& isNew);
    void TryToAddCurAlbumModeGroup();
    void SetCurAlbumData(std::shared_ptr<AlbumModeGroup> data);
    // -1: the background slot; a slot index; anything else none.
    std::shared_ptr<AlbumModeData> GetAlbumData(int index) const;
    void CheckAndCacheAlbumPhoto();
    void CheckAndCachePhotoTex(const nrbf::List<std::shared_ptr<PhotoData>>& photos);
    void InitAlbumResConfig();
    std::shared_ptr<const engine::Prefab<UI_AlbumMode>> GetAlbumAsset(const std::string& fileName) const;
    std::shared_ptr<const engine::Prefab<UI_TimeWidget>> GetTimeAsset(const std::string& fileName) const;
    std::shared_ptr<const engine::Prefab<UI_CharaIcon>> GetCharaIconAsset(const std::string& fileName) const;
    // Starts or stops the carousels and tilt of the design on show.
    void SetModeActive(bool active, bool dispose);

    // Tips and dialogs, forwarded to the tip window.
    void ShowTips(const std::string& content, bool autoDispel = true);
    void ShowConfirmTip(const std::string& content, const std::string& btnContent, TipCallback onClick = {});
    void ShowTextureTip(const std::string& content, const std::string& btnContent, TipCallback onClick = {});
    void ShowChoseTip(const std::string& content, const std::string& btnContent, const std::string& cancelText,
                      TipCallback onClick = {}, TipCallback onClickCancel = {});
    void ShowProgressTip(const std::string& content, TipCallback onClick = {});
    void UpdateProgressTip(const std::string& content, float value, bool force = false);
    void SetProgressTipCompleted(const std::string& content);
    void ShowMask(bool show);

private:
    void SwitchMainWindow(UI_Base& target);
    void SwitchWindowToHome();
    void SwitchWindowToCharacter();
    void SwitchWindowToNotion();
    void SwitchWindowToSetting();

    const std::string& AlbumModePath();

    float pixelScale_ = 1;
    std::string AlbumModePath_;
};

}  // namespace app
