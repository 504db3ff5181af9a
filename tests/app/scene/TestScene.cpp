/*
 * Builds the scene that the tester and script tests act on, with one object for each situation
 * they need: reachable, locked, hidden, faded, off screen and off the canvas. Small helpers create
 * the boxes, labels and buttons, and the listeners turn input into something a test can read,
 * mostly by writing to the one shared label. Object names, nesting and positions are all relied on
 * by the tests, so changing one here can break paths and coordinates there.
 */
#include "TestScene.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIHierarchy.h"

namespace app::scenetest {

namespace {

using engine::Vector2;

// Offsets add up through the parents. BtnOk at (0, 0) in Row at (100, 0) in Layout at (0, 400)
// ends up at (100, 400) from the middle of the canvas.
engine::GameObject& Box(engine::Scene& scene, const char* name, engine::Transform& parent, Vector2 size,
                        Vector2 position) {
    engine::GameObject& object = engine::CreateUIObject(scene, name, &parent);
    object.rectTransform()->sizeDelta = size;
    object.rectTransform()->anchoredPosition = position;
    return object;
}

engine::Text& AddLabel(engine::Scene& scene, engine::GameObject& parent, const char* name, const char* text) {
    engine::GameObject& object = Box(scene, name, parent.transform(), Vector2{200, 60}, Vector2{0, 0});
    auto& label = object.AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(30);
    // Keeps the text from catching a tap meant for the object beneath it, such as the input field
    // it belongs to.
    label.raycastTarget = false;
    return label;
}

engine::Button& AddButton(engine::Scene& scene, const char* name, engine::Transform& parent,
                          Vector2 position) {
    engine::GameObject& object = Box(scene, name, parent, Vector2{200, 80}, position);
    object.AddComponent<engine::Image>().SetColor(engine::Color{0.2f, 0.4f, 0.8f, 1});
    return object.AddComponent<engine::Button>();
}

}  // namespace

void PinchRecorder::Update() {
    // Frames with any other number of touches add nothing, so the lists hold just the two-finger
    // frames.
    if (engine::Input::touchCount() != 2) return;
    const Vector2 a = engine::Input::GetTouch(0).position;
    const Vector2 b = engine::Input::GetTouch(1).position;
    distances.push_back(std::hypot(a.x - b.x, a.y - b.y));
    // Both lists grow together, so equal indexes belong to the same frame. Touches at (510, 480)
    // and (610, 480) would give a distance of 100 and a midpoint of (560, 480).
    midpoints.push_back(Vector2{(a.x + b.x) / 2, (a.y + b.y) / 2});
}

void TestScene::Build(engine::Scene& scene) {
    engine::GameObject& root = engine::CreateUIObject(scene, "RootCanvas", nullptr);
    root.AddComponent<engine::Canvas>().renderMode = engine::RenderMode::ScreenSpaceOverlay;
    // Matches the 720 x 1560 screen in the tests, so one layout unit is one pixel there.
    root.AddComponent<engine::CanvasScaler>().referenceResolution = Vector2{720, 1560};

    engine::GameObject& form = Box(scene, "Form", root.transform(), Vector2{720, 1560}, Vector2{0, 0});
    engine::Text& label = AddLabel(scene, form, "Label", LabelStart);
    label.rectTransform()->anchoredPosition = Vector2{0, 600};

    engine::GameObject& layout = Box(scene, "Layout", form.transform(), Vector2{720, 200}, Vector2{0, 400});
    engine::GameObject& row = Box(scene, "Row", layout.transform(), Vector2{720, 100}, Vector2{100, 0});
    engine::Button& ok = AddButton(scene, "BtnOk", row.transform(), Vector2{0, 0});
    // The listener outlives this function, but the capture refers to the Text component itself,
    // which must last as long as the button can be tapped.
    ok.onClick.AddListener([&label] {
        label.SetText(LabelOk);
        engine::Log::Info(OkLogLine);
    });

    engine::GameObject& input = Box(scene, "NameInput", form.transform(), Vector2{400, 80}, Vector2{0, 200});
    input.AddComponent<engine::Image>();
    auto& field = input.AddComponent<engine::InputField>();
    field.textComponent = &AddLabel(scene, input, "Text", "");
    field.onEndEdit.AddListener([&label](const std::string& text) { label.SetText(text); });

    // A field under a group that lets no input through.
    engine::GameObject& locked = Box(scene, "Locked", form.transform(), Vector2{400, 80}, Vector2{0, 100});
    // Blocks input only; alpha is left alone, so the field still counts as shown.
    locked.AddComponent<engine::CanvasGroup>().interactable = false;
    engine::GameObject& lockedInput =
        Box(scene, "LockedInput", locked.transform(), Vector2{400, 80}, Vector2{0, 0});
    lockedInput.AddComponent<engine::Image>();
    lockedInput.AddComponent<engine::InputField>().textComponent = &AddLabel(scene, lockedInput, "Text", "");

    AddButton(scene, "BtnLink", form.transform(), Vector2{-200, 0}).onClick.AddListener([] {
        engine::Application::OpenURL(LinkUrl);
    });
    AddButton(scene, "BtnThrow", form.transform(), Vector2{200, 0}).onClick.AddListener([] {
        throw std::runtime_error(ThrowText);
    });

    engine::GameObject& pad = Box(scene, "Pad", form.transform(), Vector2{300, 300}, Vector2{-150, -300});
    pad.AddComponent<engine::Image>();
    pad.AddComponent<DragRecorder>();
    // Has no Image to hit, because the recorder reads touches straight from Input.
    Box(scene, "PinchArea", form.transform(), Vector2{300, 300}, Vector2{200, -300})
        .AddComponent<PinchRecorder>();

    engine::GameObject& hidden = Box(scene, "Hidden", form.transform(), Vector2{200, 80}, Vector2{0, -600});
    AddButton(scene, "BtnHidden", hidden.transform(), Vector2{0, 0});
    // Only the parent is switched off, so BtnHidden is inactive through its parent and not by its
    // own setting.
    hidden.SetActive(false);
    AddButton(scene, "BtnAway", form.transform(), Vector2{2000, 0});
    engine::GameObject& faded = Box(scene, "Faded", form.transform(), Vector2{200, 80}, Vector2{0, -700});
    // The group stays active and is merely transparent, unlike Hidden above.
    faded.AddComponent<engine::CanvasGroup>().alpha = 0;
    AddLabel(scene, faded, "FadedLabel", "看不见");

    // Made outside the canvas, which also gives the tests an object that exists but cannot be
    // tapped.
    scene.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();
}

}  // namespace app::scenetest
