/*
 * Drives a scene without a window by injecting input and stepping frames. The constructor sets the
 * engine's global state, creates the engine and then runs the builder; Release undoes the global
 * hooks. Actions look up an object by path, turn it into a screen point with ScreenCentre, inject
 * touches there and step frames so that the scene reacts. Failed lookups and impossible steps
 * throw SceneTesterError.
 */
#include "app/scene/SceneTester.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/shell/ActiveScene.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/Font.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace app {

// Loaded on the first call and kept until the process ends. If loading throws, the next call tries
// again.
const engine::Font& SceneTester::SharedFont() {
    static const engine::Font font = engine::Font::Load();
    return font;
}

// The wrapper holds build by reference, which is enough because the constructor it delegates to
// calls it before returning.
SceneTester::SceneTester(const Builder& build, SceneTesterOptions options)
    : SceneTester(EngineBuilder([&build](engine::Engine& engine) { build(engine.scene()); }), std::move(options)) {}

SceneTester::SceneTester(const EngineBuilder& build, SceneTesterOptions options)
    : clock_(options.timeZone),
      backend_(options.width, options.height),
      shaper_(SharedFont()),
      frames_(backend_, Background) {
    if (options.now) clock_.SetLocal(*options.now);
    // Input, screen size, frame rate, platform and default shaper are global, so two testers must
    // not be alive at the same time.
    engine::Input::Reset();
    engine::Screen::SetSize(options.width, options.height);
    engine::Application::SetTargetFrameRate(FramesPerSecond);
    engine::Application::SetPlatform(options.platform ? options.platform : &fakePlatform_);
    engine::Text::SetDefaultShaper(&shaper_);
    engine_ = std::make_unique<engine::Engine>(clock_);
    // Drawing happens inside the engine's frame, so stepping frames also refreshes what Screenshot
    // reads.
    engine_->SetRenderHook([this] { frames_.DrawFrame(scene()); });
    // Set before the builder runs, so that code called from it can already find the active scene.
    ActiveScene::Set(&scene());
    try {
        build(*engine_);
    } catch (...) {
        // No destructor runs for a half-made tester; nothing may point into it.
        Release();
        throw;
    }
}

SceneTester::~SceneTester() { Release(); }

// The engine goes first, while the shaper, platform and active scene are still set, because
// objects may use them as they are destroyed. Both the destructor and a failed constructor end
// here.
void SceneTester::Release() {
    engine_.reset();
    ActiveScene::Set(nullptr);
    engine::Text::SetDefaultShaper(nullptr);
    engine::Application::SetPlatform(nullptr);
    engine::Input::Reset();
}

void SceneTester::StepFrames(int count) { engine_->StepFrames(count); }

void SceneTester::WaitSeconds(double seconds) {
    // The small margin keeps 0.1 s at 3 frames despite binary rounding.
    StepFrames(static_cast<int>(std::ceil(seconds * FramesPerSecond - 1e-6)));
}

engine::GameObject& SceneTester::Find(std::string_view path) {
    // An empty path counts as no match and is not passed to the scene.
    engine::GameObject* object = path.empty() ? nullptr : scene().Find(path);
    if (!object) throw SceneTesterError(fmt::format("no object at path '{}'", path));
    return *object;
}

engine::Vector2 SceneTester::ScreenCentre(std::string_view path) {
    engine::GameObject& object = Find(path);
    engine::RectTransform* rect = object.rectTransform();
    if (!rect) throw SceneTesterError(fmt::format("object at path '{}' is not on a canvas", path));
    engine::Canvas* canvas = object.GetComponentInParent<engine::Canvas>(true);
    if (!canvas) throw SceneTesterError(fmt::format("object at path '{}' is not on a canvas", path));
    engine::Canvas& root = canvas->rootCanvas();
    // Brings the canvas and its layout up to date first, so the corners are right even when the
    // scene changed after the last frame or none has run yet.
    root.AlignToScreen();
    root.UpdateLayout();
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonal opposites, so their average is the centre even for a rotated
    // rectangle.
    const engine::Vector3 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2,
                                 (corners[0].z + corners[2].z) / 2};
    return engine::RectTransformUtility::WorldToScreenPoint(root.eventCamera(), centre);
}

// Only queues the event; the scene sees it when the caller steps the next frame.
void SceneTester::Touch(int finger, engine::Vector2 position, bool down) {
    if (down)
        engine::Input::InjectTouchBegin(finger, position);
    else
        engine::Input::InjectTouchEnd(finger, position);
}

// Checks that the object is active and its centre on screen, but not whether something covers it:
// the touch goes to whatever lies at that point.
void SceneTester::Tap(std::string_view path) {
    engine::GameObject& object = Find(path);
    if (!object.activeInHierarchy()) throw SceneTesterError(fmt::format("object at path '{}' is inactive", path));
    const engine::Vector2 at = ScreenCentre(path);
    // The far edges are excluded: on a 720 pixel wide frame, x may be 0 up to but not including
    // 720.
    if (at.x < 0 || at.y < 0 || at.x >= backend_.frameWidth() || at.y >= backend_.frameHeight())
        throw SceneTesterError(fmt::format("object at path '{}' is off screen", path));
    Touch(0, at, true);
    StepFrames(1);
    Touch(0, at, false);
    StepFrames(1);
}

void SceneTester::Drag(std::string_view path, engine::Vector2 offset, int frames) {
    const engine::Vector2 start = ScreenCentre(path);
    // At least one move, which also keeps the division below away from zero.
    frames = std::max(frames, 1);
    Touch(0, start, true);
    StepFrames(1);
    for (int i = 1; i <= frames; ++i) {
        // Starts at 1 / frames and ends at exactly 1: an offset of 100 over 10 frames moves 10
        // pixels a frame, and the finger lifts where the last move left it. With the press and the
        // release, the drag steps frames + 2 frames.
        const float t = static_cast<float>(i) / frames;
        engine::Input::InjectTouchMove(0, engine::Vector2{start.x + offset.x * t, start.y + offset.y * t});
        StepFrames(1);
    }
    Touch(0, engine::Vector2{start.x + offset.x, start.y + offset.y}, false);
    StepFrames(1);
}

void SceneTester::Pinch(std::string_view path, float fromDistance, float toDistance, int frames) {
    const engine::Vector2 centre = ScreenCentre(path);
    const auto finger = [&](int id, float distance) {
        // Finger 0 is on the left and finger 1 on the right, each half the distance from the
        // centre. Going from 100 to 200 over 10 frames, the first move sets 110, so the fingers
        // are at -55 and +55.
        const float half = (id == 0 ? -distance : distance) / 2;
        return engine::Vector2{centre.x + half, centre.y};
    };
    frames = std::max(frames, 1);
    Touch(0, finger(0, fromDistance), true);
    Touch(1, finger(1, fromDistance), true);
    StepFrames(1);
    for (int i = 1; i <= frames; ++i) {
        const float distance = fromDistance + (toDistance - fromDistance) * static_cast<float>(i) / frames;
        engine::Input::InjectTouchMove(0, finger(0, distance));
        engine::Input::InjectTouchMove(1, finger(1, distance));
        StepFrames(1);
    }
    Touch(0, finger(0, toDistance), false);
    Touch(1, finger(1, toDistance), false);
    StepFrames(1);
}

void SceneTester::Type(std::string_view path, std::string_view text) {
    engine::InputField* field = Find(path).GetComponent<engine::InputField>();
    if (!field) throw SceneTesterError(fmt::format("no input field at path '{}'", path));
    Tap(path);
    // Typing into a field the tap did not reach would pass silently.
    if (!field->isFocused())
        throw SceneTesterError(fmt::format("input field at path '{}' did not take the tap", path));
    engine::Input::InjectText(std::string(text));
    StepFrames(1);
    // The text gets a frame of its own before Return, and the key's press and release fall in
    // separate frames, so the field handles them in that order.
    engine::Input::InjectKeyDown(engine::Key::Return);
    StepFrames(1);
    engine::Input::InjectKeyUp(engine::Key::Return);
    StepFrames(1);
}

std::string SceneTester::ReadText(std::string_view path) {
    engine::GameObject& object = Find(path);
    engine::Text* text = object.GetComponent<engine::Text>();
    // The search includes inactive children, so a text can be read while it is hidden.
    if (!text) text = object.GetComponentInChildren<engine::Text>(true);
    if (!text) throw SceneTesterError(fmt::format("no text at path '{}'", path));
    return text->text();
}

// Walks from the object up to the root and stops at the first group with alpha 0 or less. Alphas
// are tested one by one, not multiplied, so a group at 0.01 still counts as shown. Being off
// screen or covered by another object makes no difference.
bool SceneTester::IsShown(std::string_view path) {
    engine::GameObject& object = Find(path);
    if (!object.activeInHierarchy()) return false;
    for (engine::Transform* at = &object.transform(); at; at = at->parent()) {
        const engine::CanvasGroup* group = at->gameObject().GetComponent<engine::CanvasGroup>();
        if (group && group->alpha <= 0) return false;
    }
    return true;
}

engine::Texture2D SceneTester::Screenshot() { return backend_.ReadPixels(); }

void SceneTester::SaveScreenshot(const std::filesystem::path& file) {
    if (!engine::SavePng(Screenshot(), file))
        throw SceneTesterError(fmt::format("cannot write screenshot '{}'", file.string()));
}

}  // namespace app
