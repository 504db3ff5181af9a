/*
 * Puts the character on screen by way of a texture. Build creates the controller first, since the
 * tables, model, act, camera and bubble all store their results in it. The model sits under the
 * controller, a separate camera draws that subtree into a render texture, and a UI image in the
 * window stack shows the texture. The loaders at the top turn files into controller fields; a
 * table that fails to load leaves an empty one behind, and a model that fails to load ends only
 * its own step.
 */
#include "app/scene/CharacterModelView.h"

#include <utility>

#include "app/character/ActMotionTrack.h"
#include "app/character/AutoPhysics.h"
#include "app/character/CharacterTableLoader.h"
#include "app/character/Live2dController.h"
#include "app/character/Live2dLoader.h"
#include "app/character/LookAtTarget.h"
#include "app/scene/Theme.h"
#include "app/scene/ViewBuilder.h"
#include "app/shell/effects/PlayableDirecterEx.h"
#include "app/shell/user/PlayerData.h"
#include "app/shell/user/PreferenceStore.h"
#include "charmodel/LookAtController.h"
#include "charmodel/ModelCamera.h"
#include "charmodel/ModelLoader.h"
#include "charmodel/PhysicsController.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/effects/PlayableDirector.h"
#include "engine/media/AudioSource.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "platform/Preferences.h"

namespace app {

using engine::Vector2;

namespace {

// Ten model units from the bottom of the canvas to its top: the scale the placements are made for.
constexpr float ViewHalfHeight = 5;
// The view size comes from orthographicSize, so this distance does not scale the model; it only
// sets the camera back from the z = 0 plane.
constexpr float CameraDistance = 10;
// Over the character's head, clear of its hair at the centre placement.
constexpr Vector2 BubbleSize{560, 120};
constexpr float BubbleRise = 530;

// Table is named by the caller and Load is deduced. Only TableLoadError is turned into an empty
// table, so one bad file does not stop the tables after it; an exception of another type still
// leaves this function.
template <typename Table, typename Load>
Table LoadTable(const std::filesystem::path& file, Load load) {
    try {
        return load(file);
    } catch (const TableLoadError& error) {
        engine::Log::Error("Character table left empty: {}", error.what());
        return Table();
    }
}

// A missing table has been logged already; a line missing from a table is logged here.
AudioData SpecialLine(const Live2dAudioConfig& lines, const char* name) {
    // The line is copied out of the shared record, and a missing one becomes a default AudioData,
    // so callers get a value without a null check.
    const std::shared_ptr<AudioData> found = lines.QueryData(name);
    if (found) return *found;
    // An empty Cfg stays silent, so the five lookups in LoadTables do not add five errors to the
    // one logged for the file.
    if (!lines.Cfg.empty()) engine::Log::Error("Character line \"{}\" is not in its table", name);
    return AudioData();
}

void LoadTables(Live2dController& controller, const std::filesystem::path& folder) {
    controller.TextureResConfig = LoadTable<Live2dTextureResConfig>(folder / "textures.json",
                                                                    CharacterTableLoader::LoadTextureResConfig);
    // Narrows the loader to a call with just a path, the one form LoadTable uses.
    const auto voices = [](const std::filesystem::path& file) { return CharacterTableLoader::LoadAudioConfig(file); };
    controller.InteractAudioConfig = LoadTable<Live2dAudioConfig>(folder / "interact.json", voices);
    controller.BreakAudioConfig = LoadTable<Live2dAudioConfig>(folder / "break.json", voices);
    controller.NotionAudioConfig = LoadTable<Live2dAudioConfig>(folder / "notion.json", voices);
    controller.PosStateConfig = LoadTable<Live2dPosStateConfig>(folder / "placements.json",
                                                                CharacterTableLoader::LoadPosStateConfig);

    Live2dAudioConfig special = LoadTable<Live2dAudioConfig>(folder / "special.json", voices);
    // This table is local to the function. Init runs before the first lookup, and what the
    // controller needs is copied out below, two of the entries as their Clip alone.
    special.Init();
    controller.BatterylessData = SpecialLine(special, "BatterylessData");
    controller.MorningData = SpecialLine(special, "MorningData");
    controller.longTimeNoSeeData = SpecialLine(special, "longTimeNoSeeData");
    controller.WelcomeClip = SpecialLine(special, "WelcomeClip").Clip;
    controller.FirstLookClip = SpecialLine(special, "FirstLookClip").Clip;
}

// The act's length in seconds from its timeline file; 0 when there is none.
void BuildActor(Live2dController& controller, const std::filesystem::path& actFile) {
    engine::GameObject& actor = engine::GameObject::Create(controller.scene(), "Actor", &controller.transform());
    ActMotionTrack::ActFile act = ActMotionTrack::Load(actFile);
    auto& timeline = actor.AddComponent<engine::PlayableDirector>();
    timeline.SetDuration(act.length);
    auto& track = actor.AddComponent<ActMotionTrack>();
    track.Timeline = &timeline;
    track.Controller = &controller;
    // The cues are moved, not copied, so act.cues must not be read after this line.
    track.Cues = std::move(act.cues);
    auto& player = actor.AddComponent<PlayableDirecterEx>();
    player.Timeline = &timeline;
    controller.Actor = &player;
    // Switched off last, once the timeline, track and player refer to each other, so the act stays
    // idle until the object is activated.
    actor.SetActive(false);
}

void BuildModel(Live2dController& controller, const std::filesystem::path& modelFile) {
    // The loader reads the model's assets through the callback given as its last argument. A null
    // result leaves Live2dTrans unset, and Build carries on with the actor and the rest of the
    // scene.
    engine::GameObject* model =
        charmodel::ModelLoader::Load(controller.transform(), modelFile.string(), &Live2dLoader::BuiltinLoadAssetPath);
    if (!model) return;
    auto& physics = model->AddComponent<AutoPhysics>();
    physics.ctrl = model->GetComponent<charmodel::PhysicsController>();
    // Looking at a target is optional: the LookAtTarget is added to the controller's object, not
    // the model's, and only when the model came with a LookAtController.
    if (auto* lookAt = model->GetComponent<charmodel::LookAtController>())
        lookAt->target = &controller.gameObject().AddComponent<LookAtTarget>();
    controller.Live2dTrans = &model->transform();
}

engine::Camera& BuildRendererCamera(engine::Scene& scene, Live2dController& controller,
                                    engine::RenderTexture& texture) {
    engine::GameObject& object = engine::GameObject::Create(scene, "RendererCam");
    object.transform().localPosition = engine::Vector3{0, 0, -CameraDistance};
    auto& camera = object.AddComponent<engine::Camera>();
    camera.orthographicSize = ViewHalfHeight;
    // A transparent clear leaves the texture empty around the character, so the windows below show
    // through the image.
    camera.clearColor = engine::Color::Clear();
    camera.targetTexture = &texture;
    auto& modelCamera = object.AddComponent<charmodel::ModelCamera>();
    // Pointing at the controller, not the model, keeps the camera valid when no model was loaded.
    modelCamera.modelsRoot = &controller.transform();
    return camera;
}

void BuildBubble(Live2dController& controller, engine::Transform& layer) {
    engine::GameObject& bubble = ViewBuilder::Object(layer, "DialogGroup");
    ViewBuilder::Place(bubble, BubbleSize, Vector2{0, BubbleRise});
    // The bubble lies over the page, so its panel lets presses through.
    ViewBuilder::Panel(bubble, Theme::AccentSoft, Theme::RadiusMedium).raycastTarget = false;
    controller.DialogGroup = &ViewBuilder::Group(bubble, false);
    engine::GameObject& content = ViewBuilder::Object(bubble.transform(), "CurrentDialogContent");
    ViewBuilder::Inset(content, Theme::SpaceM, Theme::SpaceS, Theme::SpaceM, Theme::SpaceS);
    controller.CurrentDialogContent = &ViewBuilder::Label(content, "", Theme::FontBody, Theme::TextPrimary);
}

}  // namespace

// Defined here, where RenderTexture is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
CharacterModelView::~CharacterModelView() = default;

Live2dController& CharacterModelView::Build(engine::Engine& engine, engine::Transform& windows, int layerIndex,
                                            const std::filesystem::path& assets) {
    engine::Scene& scene = engine.scene();
    engine::GameObject& controllerObject = scene.CreateGameObject("Live2dController");
    auto& controller = controllerObject.AddComponent<Live2dController>();
    controller.AudioComp = &controllerObject.AddComponent<engine::AudioSource>();
    // After the first run the character takes touches from the start.
    controller.CanInteract = PreferenceStore::Get().GetInt(PlayerData::FirstOpenKey).value_or(0) == 1;
    LoadTables(controller, assets / TablesFolder);
    BuildModel(controller, assets / ModelFile);
    BuildActor(controller, assets / ActFile);
    // Comes after the loads because by now the placement table and the model's transform have been
    // stored in the controller.
    controller.MoveToCenter();

    engine::GameObject& layer = ViewBuilder::Object(windows, "CharacterCanvas");
    ViewBuilder::Stretch(layer);
    // A new child would land on top of its siblings; the index puts the layer back between the
    // windows.
    layer.transform().SetSiblingIndex(layerIndex);
    engine::GameObject& image = ViewBuilder::Object(layer.transform(), "ModelRect");
    ViewBuilder::Place(image, Vector2{Theme::CanvasWidth, Theme::CanvasHeight}, Vector2{0, 0});
    auto& view = image.AddComponent<CharacterModelView>();
    // The texture has the same width and height as the image that shows it, one texel per canvas
    // unit, so the character is not stretched. The view owns it, while the camera and the image
    // hold plain pointers.
    view.texture_ = std::make_unique<engine::RenderTexture>(static_cast<int>(Theme::CanvasWidth),
                                                            static_cast<int>(Theme::CanvasHeight));
    auto& raw = image.AddComponent<engine::RawImage>();
    raw.SetTexture(view.texture_.get());
    raw.raycastTarget = false;
    controller.ModelRect = image.rectTransform();

    controller.RendererCam = &BuildRendererCamera(scene, controller, *view.texture_);
    charmodel::ModelCamera::InstallFrameHook(engine);
    // Built after ModelRect in the same layer, so the bubble is drawn over the character.
    BuildBubble(controller, layer.transform());
    return controller;
}

}  // namespace app
