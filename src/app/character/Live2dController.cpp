/*
 * Keeps the character's model in step with its customisation record and answers taps with voice,
 * motion and a speech bubble. Parameter and colour changes are queued and reach model and record
 * together in LateUpdate, whereas textures are set at once. Update lets a bubble's countdown run
 * out before it tests a touch with a ray, and a hit picks a line by battery, absence, hour or
 * chance. CanInteract, AudioBlocked and setDialog are the shared switches that hold taps off.
 */
#include "app/character/Live2dController.h"

#include <algorithm>
#include <cmath>

#include "app/character/Live2dSyncData.h"
#include "app/character_editor/UI_CharaArchiveWindow.h"
#include "app/photos/PhotoManager.h"
#include "app/reminders/NotionDataGroup.h"
#include "app/reminders/TimeManager.h"
#include "app/shell/UIManager.h"
#include "app/shell/UIUtility.h"
#include "app/shell/effects/PlayableDirecterEx.h"
#include "app/shell/effects/UIWidget_BatteryCharge.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "app/storage/DataUtility.h"
#include "charmodel/Model.h"
#include "charmodel/ModelCamera.h"
#include "charmodel/MotionAnimator.h"
#include "charmodel/RenderController.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "platform/DeviceUtils.h"

namespace app {

namespace {

// Inclusive: a gauge reading of exactly this value still counts as low.
constexpr float LowBattery = 0.2f;
constexpr auto LongTimeNoSee = std::chrono::minutes(10);
constexpr int MorningFirstHour = 6;
// Inclusive as well, so the morning line covers 6:00 up to 10:59.
constexpr int MorningLastHour = 10;
// Room for a whole record's entries, so applying one does not grow the queues.
constexpr std::size_t QueueCapacity = 256;
constexpr std::size_t ReminderTextCapacity = 512;

}  // namespace

Live2dController::Live2dController() {
    DirtyParms.reserve(QueueCapacity);
    DirtyColors.reserve(QueueCapacity);
    strBuilder.reserve(ReminderTextCapacity);
}

// The pointer refers to a member of this controller, so it needs no release. Code that finds it
// unset calls this with false to pick the ordinary table.
void Live2dController::SetBreakMode(bool value) {
    breakMode = value;
    currentAudioConfig = value ? &BreakAudioConfig : &InteractAudioConfig;
}

// Order matters: the renderers and the texture table must be ready before ApplyL2dData, which
// assigns textures immediately and only queues values and colours.
void Live2dController::Start() {
    mediaDirPath_ = engine::Application::persistentDataPath() + MediaFolder;
    TakeModelFromLive2dTrans();
    // The lambda holds a bare this, so OnDestroy needs the returned id to detach it. Ticks that
    // come before the reminders are loaded are ignored by OnTimeChanged.
    timeListener_ = TimeManager::Instance().OnTimeChanged.AddListener(
        [this](const date::zoned_seconds& now, int hour, int minute, int year, int mon, int day, int week) {
            OnTimeChanged(now, hour, minute, year, mon, day, week);
        });
    TextureResConfig.Init();
    NotionAudioConfig.Init();
    InteractAudioConfig.Init();
    BreakAudioConfig.Init();

    L2dData = Live2dSyncData::LoadSyncData(TimeManager::Instance().GetClock());
    // With nothing loaded a blank record takes its place, so the rest of Start can use L2dData
    // without a check.
    if (!L2dData) L2dData = std::make_shared<Live2dSyncData>();
    L2dData->Init();
    // Without an archive window the record keeps the profile it was loaded with.
    if (UI_CharaArchiveWindow* archive = UIManager::Instance().UICharaArchiveWindow.Get())
        L2dData->ArchiveData = archive->InitCharaArchiveData(L2dData->ArchiveData);
    Live2dSyncData::ArchiveDirty = true;
    ApplyL2dData();

    if (std::shared_ptr<NotionDataGroup> group = NotionDataGroup::CheckAndLoadNotionData()) {
        NotionGroup = std::move(group);
        NotionGroup->Init();
    }
}

void Live2dController::OnDestroy() {
    // The clock outlives the scene.
    if (timeListener_ != 0) TimeManager::Instance().OnTimeChanged.RemoveListener(timeListener_);
    // Zero stands for no listener, so a second call removes nothing.
    timeListener_ = 0;
}

// model and renderCtrl become null when their component is absent, but ModelAnim is replaced only
// if an animator is found, so one assigned earlier stays.
void Live2dController::TakeModelFromLive2dTrans() {
    model = Live2dTrans ? Live2dTrans->GetComponent<charmodel::Model>() : nullptr;
    renderCtrl = Live2dTrans ? Live2dTrans->GetComponent<charmodel::RenderController>() : nullptr;
    if (Live2dTrans) {
        if (auto* animator = Live2dTrans->GetComponent<charmodel::MotionAnimator>()) ModelAnim = animator;
    }
}

// ---- queued changes ----

void Live2dController::SetParameters(int index, float value) {
    // Only queues the value. The record is marked dirty now, though the value enters it in
    // ApplyDirtyParameters, after clamping.
    if (L2dData) L2dData->IsDirty = true;
    DirtyParms.Set(index, value);
}

// Queued like a parameter; ApplyDirtyColors checks the index when the colour is applied.
void Live2dController::SetDrawableColor(int index, engine::Color color) {
    if (L2dData) L2dData->IsDirty = true;
    DirtyColors.Set(index, color);
}

void Live2dController::LateUpdate() {
    ApplyDirtyParameters();
    ApplyDirtyColors();
}

void Live2dController::ApplyDirtyParameters() {
    if (DirtyParms.empty()) return;
    for (const auto& [index, value] : DirtyParms) {
        // An index the model lacks is skipped here and then dropped with the whole queue, as is
        // everything queued while there is no model.
        if (!model || index < 0 || index >= static_cast<int>(model->parameters().size())) continue;
        charmodel::ModelParameter& parameter = model->parameters()[static_cast<std::size_t>(index)];
        // The record gets the clamped value too: in a range of 0 to 1, a request for 1.4 is kept
        // as 1 in both places.
        const float clamped = std::clamp(value, parameter.minimumValue, parameter.maximumValue);
        parameter.value = clamped;
        if (L2dData) L2dData->UpdateParamGroup(index, clamped);
    }
    DirtyParms.clear();
}

void Live2dController::ApplyDirtyColors() {
    if (DirtyColors.empty()) return;
    for (const auto& [index, color] : DirtyColors) {
        if (!renderCtrl || index < 0 || index >= static_cast<int>(renderCtrl->renderers().size())) continue;
        // The renderer takes the colour with its alpha, but the record has no field for alpha, so
        // ApplyL2dData brings the colour back opaque.
        renderCtrl->renderers()[static_cast<std::size_t>(index)].color = color;
        if (L2dData) L2dData->UpdateRendererGroup(index, color);
    }
    DirtyColors.clear();
}

// ---- textures ----

void Live2dController::SetDrawableTexture(int index, const std::string& textureFileName) {
    // Recorded with LoadExtra false, so that ApplyDrawableTexture later looks the name up in
    // TextureResConfig and not in the media folder.
    if (L2dData) L2dData->IsDirty = true;
    if (!renderCtrl || index < 0 || index >= static_cast<int>(renderCtrl->renderers().size())) return;
    renderCtrl->renderers()[static_cast<std::size_t>(index)].mainTexture = TextureResConfig.GetTex(textureFileName);
    if (L2dData) L2dData->UpdateTextureGroup(index, textureFileName, false);
}

void Live2dController::SetDrawableTexture(int index, const std::string& textureFileName,
                                          std::shared_ptr<engine::Texture2D> tex) {
    if (L2dData) L2dData->IsDirty = true;
    if (!renderCtrl || index < 0 || index >= static_cast<int>(renderCtrl->renderers().size())) return;
    std::vector<charmodel::DrawableRenderer>& renderers = renderCtrl->renderers();
    // Holding the old texture here keeps it alive for the comparisons below, once its slot has
    // been overwritten.
    std::shared_ptr<engine::Texture2D> replaced = renderers[static_cast<std::size_t>(index)].mainTexture;
    renderers[static_cast<std::size_t>(index)].mainTexture = std::move(tex);
    // Must be read before UpdateTextureGroup below rewrites the entry: its LoadExtra still tells
    // where the old texture came from. Only an extra one is taken off the other drawables; a table
    // texture stays on them.
    const std::shared_ptr<L2dParamData> entry = L2dData ? L2dData->GetTextureGroup(index) : nullptr;
    if (entry && entry->LoadExtra && replaced) {
        // A released texture is gone for every drawable that showed it, so a later
        // replacement on one of them finds nothing left to release.
        for (charmodel::DrawableRenderer& renderer : renderers) {
            if (renderer.mainTexture == replaced) renderer.mainTexture.reset();
        }
    }
    // The flag true makes ApplyDrawableTexture load this name from the media folder when the
    // record is applied again.
    if (L2dData) L2dData->UpdateTextureGroup(index, textureFileName, true);
}

// Replays an entry of the record, so it changes the renderer alone and neither marks the record
// dirty nor writes to it.
void Live2dController::ApplyDrawableTexture(int index, const std::string& textureFileName, bool loadExtra) {
    if (!renderCtrl || index < 0 || index >= static_cast<int>(renderCtrl->renderers().size())) return;
    renderCtrl->renderers()[static_cast<std::size_t>(index)].mainTexture =
        loadExtra ? PhotoManager::Instance().LoadTexture2D(MediaDirPath() + textureFileName, true)
                  : TextureResConfig.GetTex(textureFileName);
}

// ---- reading the model ----

float Live2dController::GetParameterValue(int index) const {
    if (!model || index < 0 || index >= static_cast<int>(model->parameters().size())) return 0;
    return model->parameters()[static_cast<std::size_t>(index)].value;
}

float Live2dController::GetParameters(int index) const {
    // Same lookup as GetParameterValue, but a missing model or parameter gives -99 instead of 0,
    // which tells it apart from a parameter resting at 0.
    if (!model || index < 0 || index >= static_cast<int>(model->parameters().size())) return -99;
    return model->parameters()[static_cast<std::size_t>(index)].value;
}

// Writes straight to the model, past the queue and the record, so what is blended in here is not
// saved. The value is clamped before it is blended at full weight.
void Live2dController::UpdateParam(int index, float value, charmodel::BlendMode mode) {
    if (!model || index < 0 || index >= static_cast<int>(model->parameters().size())) return;
    charmodel::ModelParameter& parameter = model->parameters()[static_cast<std::size_t>(index)];
    parameter.BlendToValue(mode, std::clamp(value, parameter.minimumValue, parameter.maximumValue), 1);
}

// ---- the record ----

void Live2dController::ApplyL2dData() {
    // Fills the queues directly and not through SetParameters and SetDrawableColor, so applying a
    // record does not mark it dirty here. Values and colours show after the next LateUpdate,
    // textures at once.
    if (!L2dData) return;
    if (L2dData->Cache) {
        for (const auto& [index, entry] : *L2dData->Cache) DirtyParms.Set(index, entry->Value);
    }
    if (L2dData->ColorCache) {
        for (const auto& [index, entry] : *L2dData->ColorCache)
            DirtyColors.Set(index, engine::Color{entry->R, entry->G, entry->B, 1});
    }
    if (L2dData->TextureCache) {
        for (const auto& [index, entry] : *L2dData->TextureCache)
            ApplyDrawableTexture(index, entry->TextureFileName.Value(), entry->LoadExtra);
    }
}

// Gives nullopt when there is no record. ArchiveDirty is a static flag, shared by all records and
// not tied to this one.
std::optional<std::vector<std::uint8_t>> Live2dController::SaveL2dData() {
    if (!L2dData) return std::nullopt;
    Live2dSyncData::ArchiveDirty = true;
    L2dData->RefreshData();
    return L2dData->SaveSyncData();
}

void Live2dController::ResetL2dData() {
    L2dData = std::make_shared<Live2dSyncData>();
    L2dData->Init();
    // Null is passed where Start passes the loaded profile, so nothing of the previous record's
    // profile is carried into the new one.
    if (UI_CharaArchiveWindow* archive = UIManager::Instance().UICharaArchiveWindow.Get())
        L2dData->ArchiveData = archive->InitCharaArchiveData(nullptr);
    Live2dSyncData::ArchiveDirty = true;
    ApplyL2dData();
    SaveL2dData();
}

// A null obj leaves the controller without a record, and ApplyL2dData then does nothing. As in
// Start and ResetL2dData, Init runs before the record is applied.
void Live2dController::LoadSyncLive2dDataAndApply(std::shared_ptr<Live2dSyncData> obj) {
    L2dData = std::move(obj);
    if (L2dData) L2dData->Init();
    ApplyL2dData();
    Live2dSyncData::ArchiveDirty = true;
}

void Live2dController::LoadSyncNotionDataAndApply(const std::vector<std::uint8_t>& data) {
    // Replaces the group OnTimeChanged reads, so the next clock tick already works with the new
    // reminders.
    NotionGroup = NotionDataGroup::FromEnvelope(data);
    NotionGroup->Init();
}

// ---- placement ----

void Live2dController::MoveToCenter() { MoveToPos(Live2dPosState::Center); }
void Live2dController::MoveToCorner() { MoveToPos(Live2dPosState::Corner); }
void Live2dController::HidePos() { MoveToPos(Live2dPosState::Hide); }

// Without a Live2dTrans the move is dropped; it is not remembered for later.
void Live2dController::MoveToPos(Live2dPosState state) {
    if (Live2dTrans) PosStateConfig.ApplyData(state, *Live2dTrans);
}

// The preset takes the model's own placement, whatever transform the caller names.
void Live2dController::ModifyPosStateConfig(Live2dPosState posState, engine::Transform& /*trans*/) {
    if (Live2dTrans) PosStateConfig.SetData(posState, *Live2dTrans);
}

// Only the scale is multiplied by UIScaleFactor, equally on all axes to keep the proportions. No
// preset is changed, so a later MoveToPos works from the stored placement.
void Live2dController::MoveToTargetWPos(engine::Vector3 pos, float scale) {
    if (!Live2dTrans) return;
    Live2dTrans->SetPosition(pos);
    const float uniform = scale * UIScaleFactor;
    Live2dTrans->localScale = engine::Vector3{uniform, uniform, uniform};
}

// ---- motions and the act ----

void Live2dController::CrossFadeAndEvaluate(const char* state, float duration) {
    if (!ModelAnim) return;
    ModelAnim->CrossFade(state, duration, 0);
    // An update with no time elapsed evaluates the new state within this call, without waiting for
    // the animator's next regular update.
    ModelAnim->Update(0);
}

void Live2dController::SwitchAnimToIdle() { CrossFadeAndEvaluate(IdleState, 0); }
void Live2dController::SwitchAnimToCreate() { CrossFadeAndEvaluate(CreateState, 1.0f); }

void Live2dController::TryToPlayAct() { PlayAct(); }

// Raises the mask and turns interaction off for the length of the act; SetBackAnimComp undoes both
// when the act completes.
void Live2dController::PlayAct() {
    UIManager::Instance().ShowMask(true);
    CanInteract = false;
    CrossFadeAndEvaluate(EmptyState, 0);
    if (!Actor) return;
    Actor->gameObject().SetActive(true);
    // Set before Play, so that an act which completes at once still finds its callback.
    Actor->OnCompleted = [this] { SetBackAnimComp(); };
    Actor->Play();
}

// Hides the actor and returns the model to idle before taps are allowed again and the mask goes.
void Live2dController::SetBackAnimComp() {
    if (Actor) Actor->gameObject().SetActive(false);
    SwitchAnimToIdle();
    CanInteract = true;
    UIManager::Instance().ShowMask(false);
}

// ---- voice and bubble ----

engine::AudioSource& Live2dController::Audio() {
    // Prefers the assigned source, then one already on this object, and adds one only as a last
    // resort. The choice is kept in AudioComp, so callers get the same source each time.
    if (!AudioComp) {
        engine::AudioSource* own = GetComponent<engine::AudioSource>();
        AudioComp = own ? own : &gameObject().AddComponent<engine::AudioSource>();
    }
    return *AudioComp;
}

// Stops what is playing so that two voices do not overlap. AudioBlocked counts in CanTestTap only
// while the source is playing, so nothing has to reset it when the clip ends.
void Live2dController::PlayBlockingClip(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource& audio = Audio();
    if (audio.isPlaying()) audio.Stop();
    audio.PlayOneShot(clip);
    AudioBlocked = true;
}

void Live2dController::PlayWelcomeAudio() { PlayBlockingClip(WelcomeClip); }
void Live2dController::PlayFirstLookAudio() { PlayBlockingClip(FirstLookClip); }

void Live2dController::PlayRandomNotionAudio() {
    // With no clip to play, the voice already running is left alone.
    if (std::shared_ptr<engine::AudioClip> clip = NotionAudioConfig.QueryRandomClip()) PlayBlockingClip(clip);
}

void Live2dController::PlayNotionAudio(const std::string& file) {
    if (std::shared_ptr<engine::AudioClip> clip = NotionAudioConfig.QueryClip(file)) PlayBlockingClip(clip);
}

void Live2dController::PlayInteract() {
    // A tapped line is played without stopping the current sound or setting AudioBlocked, so by
    // itself it does not block the next tap.
    const AudioData* data = QueryAudioData();
    if (!data) return;
    Audio().PlayOneShot(data->Clip);
    if (!data->AnimStateName.empty() && ModelAnim) ModelAnim->CrossFade(data->AnimStateName, TapCrossFade, 0);
    // Update counts this down only while setDialog is set, so a line without Content does not
    // start a hold on taps.
    accInteractTime = data->Duration;
    if (!data->Content.empty()) DisplayDialog(data->Content);
}

// Plays one line of the current table by name, past the battery, absence and morning choices of
// QueryAudioData. It cuts off the running voice and switches motion without a fade; an unknown
// name changes nothing.
void Live2dController::PlayInteract(const std::string& name) {
    if (!currentAudioConfig) SetBreakMode(false);
    const std::shared_ptr<AudioData> data = currentAudioConfig->QueryData(name);
    if (!data) return;
    engine::AudioSource& audio = Audio();
    if (audio.isPlaying()) audio.Stop();
    audio.PlayOneShot(data->Clip);
    if (!data->AnimStateName.empty() && ModelAnim) ModelAnim->CrossFade(data->AnimStateName, 0, 0);
    accInteractTime = data->Duration;
    if (!data->Content.empty()) DisplayDialog(data->Content);
}

// Tried in order of priority: low battery, long absence, morning, then a random line. On a low
// battery even the first tap after a long absence gets the battery line.
const AudioData* Live2dController::QueryAudioData() {
    if (BatteryIsLow()) return &BatterylessData;
    const date::local_seconds now = LocalNow();
    // lastInteractTime moves only when this line is chosen: after one at 12:00:00, a tap at
    // 12:10:00 does not get it again, but one at 12:10:01 does.
    if (now - lastInteractTime > LongTimeNoSee) {
        lastInteractTime = now;
        return &longTimeNoSeeData;
    }
    // Subtracting the day's midnight leaves the time of day, so 10:59:59 gives hour 10 and is
    // still morning, while 11:00:00 is not.
    const auto hour = date::make_time(now - date::floor<date::days>(now)).hours().count();
    if (hour >= MorningFirstHour && hour <= MorningLastHour) return &MorningData;
    if (!currentAudioConfig) SetBreakMode(false);
    // The raw pointer outlives the temporary shared_ptr because the table's Cfg still owns the
    // entry. An empty table gives null, which PlayInteract checks.
    return currentAudioConfig->QueryRandomData().get();
}

// A missing gauge counts as not low. The device is asked only once the gauge is low, and charging
// overrules a low reading.
bool Live2dController::BatteryIsLow() const {
    UIWidget_BatteryCharge* gauge = UIManager::Instance().UIBattery.Get();
    if (!gauge || gauge->PowerProgress() > LowBattery) return false;
    return platform::DeviceUtils::Current().GetBatteryStatus() != platform::BatteryStatus::Charging;
}

date::local_seconds Live2dController::LocalNow() const { return TimeManager::Instance().GetClock().LocalNow(); }

void Live2dController::DisplayDialog(const std::string& content) {
    if (DialogGroup) UIUtility::SetCanvasActive(*DialogGroup, true);
    if (CurrentDialogContent) CurrentDialogContent->SetText(content);
    // Makes Update count accInteractTime down and then hide the bubble.
    setDialog = true;
}

void Live2dController::OnTimeChanged(const date::zoned_seconds& nowTime, int hour, int minute, int year, int mon,
                                     int day, int week) {
    (void)year;
    (void)mon;
    (void)day;
    if (!NotionGroup) return;
    // Only the first weekly and the first dated reminder are shown for a tick, the weekly one on
    // top.
    const NotionDataGroup::NotionList weekly = NotionGroup->ExistNotionPerDay(week, hour, minute);
    bool appended = false;
    if (weekly.Count() > 0) {
        strBuilder += weekly[0]->MentionContent.Value();
        appended = true;
    }
    const std::shared_ptr<const NotionDataGroup::NotionList> dated = NotionGroup->ExistsNotionForDay(nowTime.get_sys_time());
    if (dated && dated->Count() > 0) {
        // The break goes in only when a weekly text came first: "Water" and "Dentist" show on two
        // lines, "Dentist" alone on one.
        if (appended) strBuilder += '\n';
        strBuilder += (*dated)[0]->MentionContent.Value();
        appended = true;
    }
    if (!appended) return;
    // setDialog is not touched, so a reminder's bubble starts no countdown of its own.
    if (DialogGroup) UIUtility::SetCanvasActive(*DialogGroup, true);
    if (CurrentDialogContent) CurrentDialogContent->SetText(strBuilder);
    // The buffer is a member kept between ticks; left filled, its text would open the next
    // reminder.
    strBuilder.clear();
    PlayRandomNotionAudio();
}

// ---- the tap test ----

void Live2dController::Update() {
    // A running countdown returns before the tap test. The frame that brings it to 0 or below
    // still returns; the next one hides the bubble and may take a tap in the same call.
    if (setDialog) {
        if (accInteractTime > 0) {
            accInteractTime -= engine::Time::unscaledDeltaTime();
            return;
        }
        CountDownDialog();
    }
    if (!CanTestTap()) return;
    AudioBlocked = false;
    TestTap();
}

// Called once the time is used up, it does no counting itself. Clearing setDialog lets Update go
// straight to the tap test from then on.
void Live2dController::CountDownDialog() {
    accInteractTime = 0;
    if (DialogGroup) UIUtility::SetCanvasActive(*DialogGroup, false);
    setDialog = false;
}

// The touch count checked here is what allows TestTap to read touch 0. Without a DialogGroup no
// tap is taken at all.
bool Live2dController::CanTestTap() {
    if (!CanInteract) return false;
    if (UI_TipWindow::IsTipsShow()) return false;
    if (!DialogGroup) return false;
    if (engine::Input::touchCount() == 0) return false;
    if (Audio().isPlaying() && AudioBlocked) return false;
    return true;
}

void Live2dController::TestTap() {
    if (!ModelRect || !RendererCam || !Live2dTrans) return;
    engine::Camera* uiCamera = UIManager::Instance().UICam.Get();
    const engine::Vector2 p = engine::Input::GetTouch(0).position;
    engine::Vector2 local;
    if (!engine::RectTransformUtility::RectangleContainsScreenPoint(*ModelRect, p, uiCamera)) return;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*ModelRect, p, uiCamera, local)) return;
    const engine::Rect area = ModelRect->rect();
    // Moves the origin from the rectangle's centre to its lower left corner: in one of 400 by 600,
    // the local point (-200, -300) becomes (0, 0) and (0, 0) becomes (200, 300).
    const engine::Vector2 q{local.x + area.width / 2, local.y + area.height / 2};

    const engine::Vector3 w = RendererCam->ScreenToWorldPoint(engine::Vector3{q.x, q.y, 0});
    const engine::Vector3 o = RendererCam->transform().position();
    // Aims at the tapped x and y but at the model's own depth, so the ray crosses the model's
    // plane right where the tap was.
    engine::Vector3 direction{w.x - o.x, w.y - o.y, Live2dTrans->position().z - o.z};
    const float length = direction.magnitude();
    // Guards the division when the camera practically sits on the target point.
    direction = length > 0.00001f ? direction / length : engine::Vector3::Zero();

    // The array is reused between taps, so old hits are wiped first. Only the number of hits
    // matters: any collider in HitLayerMask triggers the same PlayInteract.
    hits.fill(engine::RaycastHit{});
    if (engine::Physics::RaycastNonAlloc(o, direction, hits, engine::Physics::Infinity, HitLayerMask) > 0) PlayInteract();
}

// ---- switches ----

void Live2dController::SetCanInteract(bool able) { CanInteract = able; }

void Live2dController::SetRendererCameraEnabled(bool able) {
    if (!RendererCam) return;
    RendererCam->SetEnabled(able);
    if (!able) return;
    // Renders straight after enabling, so the view need not wait for the next regular frame to
    // show the model.
    if (auto* modelCamera = RendererCam->GetComponent<charmodel::ModelCamera>()) modelCamera->RenderNow();
}

}  // namespace app
