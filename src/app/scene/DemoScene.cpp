/*
 * Builds a small self-contained UI scene in code. Build makes a scaled canvas, a full-size window
 * with a logo, a greeting and a button, and the event system that delivers the presses. Two of the
 * objects are handed to DemoWindow through its fields, which have to be set before its OnStart
 * runs. The helpers above Build set an object's rectangle or add a centred label.
 */
#include "app/scene/DemoScene.h"

#include <algorithm>
#include <cmath>

#include "app/scene/DemoWindow.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIHierarchy.h"

namespace app {

namespace {

using engine::Color;
using engine::Vector2;

// The anchors are left as they are. sizeDelta equals the real size only while both anchors are at
// the same point, so this does not suit an object that has been through Stretch.
engine::RectTransform& Place(engine::GameObject& object, Vector2 size, Vector2 position) {
    engine::RectTransform& rect = *object.rectTransform();
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
}

// The anchors span the parent and sizeDelta is the difference from that span, so zero means
// exactly the parent's size, also after the parent is resized.
void Stretch(engine::GameObject& object) {
    engine::RectTransform& rect = *object.rectTransform();
    rect.anchorMin = Vector2{0, 0};
    rect.anchorMax = Vector2{1, 1};
    rect.sizeDelta = Vector2{0, 0};
    rect.anchoredPosition = Vector2{0, 0};
}

engine::Text& AddText(engine::GameObject& object, const char* text, int size, Color color) {
    auto& label = object.AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetColor(color);
    // Text lets presses through, so a caption does not block the button it lies on.
    label.raycastTarget = false;
    return label;
}

}  // namespace

std::shared_ptr<engine::Texture2D> DemoScene::MakeLogoTexture(int size) {
    auto texture = std::make_shared<engine::Texture2D>(size, size);
    const float centre = size / 2.0f;
    // One pixel short of the edge, which leaves room for the rim to fade inside the texture: size
    // 256 gives centre 128 and radius 127.
    const float radius = size / 2.0f - 1;
    const Color inner{1.0f, 0.78f, 0.35f, 1};
    const Color outer{0.93f, 0.42f, 0.36f, 1};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Half a pixel is added to measure from the pixel's middle, which keeps the disc
            // symmetric.
            const float distance = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
            Color color = Color::Lerp(inner, outer, std::min(distance / radius, 1.0f));
            // With radius 127, a distance of 126.5 gives alpha 1, 127 gives 0.5 and 127.5 gives 0,
            // so the rim is one pixel wide.
            color.a = std::clamp(radius - distance + 0.5f, 0.0f, 1.0f);  // smooth rim
            texture->SetPixel(x, y, color);
        }
    }
    texture->Apply();
    texture->name = "Logo";
    return texture;
}

void DemoScene::Build(engine::Scene& scene) {
    engine::GameObject& root = engine::CreateUIObject(scene, "RootCanvas", nullptr);
    root.AddComponent<engine::Canvas>().renderMode = engine::RenderMode::ScreenSpaceOverlay;
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.referenceResolution = Vector2{720, 1560};
    // Weighs width and height equally when the screen's shape differs from the reference.
    scaler.matchWidthOrHeight = 0.5f;

    engine::GameObject& windowObject = engine::CreateUIObject(scene, "DemoWindow", &root.transform());
    Stretch(windowObject);
    windowObject.AddComponent<engine::CanvasGroup>();
    windowObject.AddComponent<engine::Image>().SetColor(Color{0.98f, 0.96f, 0.92f, 1});
    auto& window = windowObject.AddComponent<DemoWindow>();

    engine::GameObject& logo = engine::CreateUIObject(scene, "Logo", &windowObject.transform());
    // With centred pivots the logo covers 130 to 390 vertically, the greeting -75 to 35 and the
    // button -295 to -185, so they do not overlap.
    Place(logo, Vector2{260, 260}, Vector2{0, 260});
    auto& logoImage = logo.AddComponent<engine::Image>();
    logoImage.SetSprite(std::make_shared<engine::Sprite>(MakeLogoTexture(256)));
    logoImage.raycastTarget = false;

    engine::GameObject& hello = engine::CreateUIObject(scene, "HelloText", &windowObject.transform());
    Place(hello, Vector2{640, 110}, Vector2{0, -20});
    window.HelloText = &AddText(hello, DemoWindow::Greeting, 60, Color{0.20f, 0.18f, 0.22f, 1});

    engine::GameObject& button = engine::CreateUIObject(scene, "BtnHello", &windowObject.transform());
    Place(button, Vector2{360, 110}, Vector2{0, -240});
    button.AddComponent<engine::Image>().SetColor(Color{0.93f, 0.42f, 0.36f, 1});
    window.BtnHello = &button.AddComponent<engine::Button>();
    engine::GameObject& label = engine::CreateUIObject(scene, "Text", &button.transform());
    Stretch(label);
    AddText(label, "点一下", 40, Color::White());

    // A plain scene object outside the canvas; without an event system the button would get no
    // clicks.
    scene.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();
}

}  // namespace app
