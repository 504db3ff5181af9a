#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <date/tz.h>

#include "app/character/Live2dAudioConfig.h"
#include "app/character/Live2dPosState.h"
#include "app/character/Live2dPosStateConfig.h"
#include "app/character/Live2dTextureResConfig.h"
#include "app/shell/SingletonMono.h"
#include "charmodel/ModelParameter.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class CanvasGroup;
class RectTransform;
class Text;
class Texture2D;
class Transform;
}  // namespace engine

namespace charmodel {
class Model;
class MotionAnimator;
class RenderController;
}  // namespace charmodel

namespace app {

class PlayableDirecterEx;
struct Live2dSyncData;
struct NotionDataGroup;

// The on-screen character: applies the customisation record to the model, collapses the
// editor's parameter and colour changes to one write per index per frame, answers taps with
// a voice line, a motion and a bubble, and speaks reminders at the minute tick.
class Live2dController : public SingletonMono<Live2dController> {
public:
    // Changes queued for one frame, by index, kept in the order their index first came.
    // Lookups walk the entries: a frame holds a handful, and emptying keeps the storage.
    template <typename Value>
    class DirtyQueue {
    public:
        using Entry = std::pair<int, Value>;

        // A later value for an index replaces the earlier one in its place.
        void Set(int index, const Value& value) {
            for (Entry& entry : entries_) {
                if (entry.first == index) {
                    entry.second = value;
                    return;
                }
            }
            entries_.emplace_back(index, value);
        }
        bool empty() const { return entries_.empty(); }
        std::size_t size() const { return entries_.size(); }
        void clear() { entries_.clear(); }
        void reserve(std::size_t count) { entries_.reserve(count); }
        auto begin() const { return entries_.begin(); }
        auto end() const { return entries_.end(); }

    private:
        std::vector<Entry> entries_;
    };

    static constexpr int HitLayerMask = 1 << 10;
    static constexpr int HitBufferSize = 8;
    static constexpr float TapCrossFade = 0.2f;
    static constexpr const char* IdleState = "Idle01";
    static constexpr const char* CreateState = "IdleCreate";
    static constexpr const char* EmptyState = "Empty";
    static constexpr const char* MediaFolder = "/CharaTexture/";

    // The model's root object; the loader puts a loaded model here.
    engine::Ref<engine::Transform> Live2dTrans;
    float UIScaleFactor = 2.8f;
    Live2dPosStateConfig PosStateConfig;

private:
    engine::Ref<charmodel::Model> model;

public:
    engine::Ref<charmodel::RenderController> renderCtrl;

private:
    bool setDialog = false;

public:
    // The speech bubble and its text; a design's character widget may assign its own.
    engine::Ref<engine::CanvasGroup> DialogGroup;
    engine::Ref<engine::Text> CurrentDialogContent;
    Live2dTextureResConfig TextureResConfig;
    Live2dAudioConfig NotionAudioConfig;
    Live2dAudioConfig InteractAudioConfig;
    Live2dAudioConfig BreakAudioConfig;
    // Plays all voice lines; when unset, the source on the controller's own object.
    engine::Ref<engine::AudioSource> AudioComp;
    engine::Ref<PlayableDirecterEx> Actor;
    engine::Ref<charmodel::MotionAnimator> ModelAnim;
    engine::Ref<engine::Camera> RendererCam;
    std::shared_ptr<NotionDataGroup> NotionGroup;
    std::shared_ptr<Live2dSyncData> L2dData;
    // Taps on the character are answered; also switched by other windows.
    bool CanInteract = false;

    bool BreakMode() const { return breakMode; }
    void SetBreakMode(bool value);

private:
    bool breakMode = false;
    Live2dAudioConfig* currentAudioConfig = nullptr;
    date::local_seconds lastInteractTime = date::local_days{date::year{1} / 1 / 1};

public:
    // Where the rendered character is shown; taps are tested against it.
    engine::Ref<engine::RectTransform> ModelRect;
    std::shared_ptr<engine::AudioClip> WelcomeClip;
    std::shared_ptr<engine::AudioClip> FirstLookClip;
    AudioData BatterylessData;
    AudioData MorningData;
    AudioData longTimeNoSeeData;
    // A one-shot line is playing; taps wait for it to end.
    bool AudioBlocked = false;

    // The folder of custom part textures: persistent data folder + "/CharaTexture/".
    const std::string& MediaDirPath() const { return mediaDirPath_; }

    Live2dController();

    void Start() override;
    void Update() override;
    // Applies the changes queued this frame, after every Update.
    void LateUpdate() override;
    void OnDestroy() override;

    // Queued until the end of the frame; a later call for the same index replaces the value.
    void SetParameters(int index, float value);
    void SetDrawableColor(int index, engine::Color color);

    // A built-in texture, at once.
    void SetDrawableTexture(int index, const std::string& textureFileName);
    // A custom texture already in memory; the custom texture it replaces is released.
    void SetDrawableTexture(int index, const std::string& textureFileName, std::shared_ptr<engine::Texture2D> tex);
    // Applies a record's texture entry; does not mark the record dirty.
    void ApplyDrawableTexture(int index, const std::string& textureFileName, bool loadExtra);

    // 0 when the model has no parameter there.
    float GetParameterValue(int index) const;
    // -99 when index is not below the parameter count.
    float GetParameters(int index) const;
    // Clamped to the parameter's range and blended with weight 1; not recorded.
    void UpdateParam(int index, float value, charmodel::BlendMode mode);

    void ApplyL2dData();
    // The saved bytes; none without a record.
    std::optional<std::vector<std::uint8_t>> SaveL2dData();
    // A new empty record with the default profile, saved at once; the model keeps its look.
    void ResetL2dData();
    void LoadSyncLive2dDataAndApply(std::shared_ptr<Live2dSyncData> obj);
    void LoadSyncNotionDataAndApply(const std::vector<std::uint8_t>& data);

    void MoveToCenter();
    void MoveToCorner();
    void HidePos();
    void MoveToPos(Live2dPosState state);
    void ModifyPosStateConfig(Live2dPosState posState, engine::Transform& trans);
    void MoveToTargetWPos(engine::Vector3 pos, float scale);

    void SwitchAnimToIdle();
    void SwitchAnimToCreate();

    void TryToPlayAct();
    void PlayAct();
    void SetBackAnimComp();

    void PlayWelcomeAudio();
    void PlayFirstLookAudio();
    void PlayRandomNotionAudio();
    void PlayNotionAudio(const std::string& file);
    void PlayInteract();
    void PlayInteract(const std::string& name);
    // The tap line by the first rule that holds; none when the line table is empty.
    const AudioData* QueryAudioData();
    void DisplayDialog(const std::string& content);
    void OnTimeChanged(const date::zoned_seconds& nowTime, int hour, int minute, int year, int mon, int day, int week);

    void SetCanInteract(bool able);
    // Enabling renders one frame at once, so the character shows before the next frame.
    void SetRendererCameraEnabled(bool able);

    // Re-takes the model, its renderers and its motions from Live2dTrans.
    void TakeModelFromLive2dTrans();

private:
    engine::AudioSource& Audio();
    void PlayBlockingClip(const std::shared_ptr<engine::AudioClip>& clip);
    void CrossFadeAndEvaluate(const char* state, float duration);
    void ApplyDirtyParameters();
    void ApplyDirtyColors();
    void CountDownDialog();
    bool CanTestTap();
    void TestTap();
    bool BatteryIsLow() const;
    date::local_seconds LocalNow() const;

    std::string mediaDirPath_;
    DirtyQueue<float> DirtyParms;
    DirtyQueue<engine::Color> DirtyColors;
    std::string strBuilder;
    std::array<engine::RaycastHit, HitBufferSize> hits;
    float accInteractTime = 0;
    std::size_t timeListener_ = 0;  // 0: not listening
};

}  // namespace app
