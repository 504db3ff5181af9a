#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/Font.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/render/TextShaper.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {

// A 240 x 400 pixel screen with one canvas seen through an orthographic UI camera
// at one world unit per pixel, an event system, and a software backend drawing
// each frame. Objects made with Ui() are placed in screen pixels from the
// bottom-left corner, which is also where touches are given.
class UIFixture : public testing::Test {
protected:
    static constexpr int ScreenWidth = 240;
    static constexpr int ScreenHeight = 400;
    static constexpr Color Background{0, 0, 0, 1};

    UIFixture() {
        Screen::SetSize(ScreenWidth, ScreenHeight);
        Input::Reset();
        GameObject& eye = scene().CreateGameObject("UICamera");
        eye.transform().localPosition = Vector3{30, -40, 10};
        camera = &eye.AddComponent<Camera>();
        camera->orthographicSize = ScreenHeight / 2.0f;
        GameObject& root = scene().CreateGameObject("Canvas", nullptr, TransformKind::Rect);
        canvas = &root.AddComponent<Canvas>();
        canvas->worldCamera = Ref<Camera>(*camera);
        canvas->AlignToScreen();
        events = &scene().CreateGameObject("EventSystem").AddComponent<EventSystem>();
        engine.SetRenderHook([this] {
            backend.BeginFrame(Background);
            CanvasRenderer::RenderScene(scene(), backend);
            backend.EndFrame();
        });
    }

    ~UIFixture() override {
        Input::Reset();
        Text::SetDefaultShaper(nullptr);
    }

    Scene& scene() { return engine.scene(); }

    // An object under parent (the canvas when null) covering the given screen pixels.
    GameObject& Ui(const std::string& name, Rect pixels, Transform* parent = nullptr) {
        GameObject& object = GameObject::Create(scene(), name, parent ? parent : &canvas->transform(), TransformKind::Rect);
        RectTransform& rect = *object.rectTransform();
        rect.anchorMin = rect.anchorMax = rect.pivot = Vector2{0, 0};
        rect.sizeDelta = Vector2{pixels.width, pixels.height};
        // Children of another Ui() object are placed relative to its corner.
        rect.anchoredPosition = Vector2{pixels.x, pixels.y};
        return object;
    }

    // Text needs the CJK font; tests that draw or measure text call this.
    void UseFont() {
        font = std::make_unique<Font>(Font::Load());
        shaper = std::make_unique<TextShaper>(*font);
        Text::SetDefaultShaper(shaper.get());
    }

    void Step(int frames = 1) { engine.StepFrames(frames); }

    void Press(Vector2 at) {
        Input::InjectTouchBegin(0, at);
        Step();
    }
    void MoveTo(Vector2 at) {
        Input::InjectTouchMove(0, at);
        Step();
    }
    void Release(Vector2 at) {
        Input::InjectTouchEnd(0, at);
        Step();
    }
    void Tap(Vector2 at) {
        Press(at);
        Release(at);
    }
    // Press, move in equal steps (one per frame), release.
    void Drag(Vector2 from, Vector2 to, int steps = 4) {
        Press(from);
        for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Release(to);
    }

    // A pixel of the last frame, in screen coordinates from the bottom-left.
    Color PixelAt(int x, int y) { return backend.ReadPixels().GetPixel(x, ScreenHeight - 1 - y); }

    ManualClock clock;
    Engine engine{clock};
    SoftwareRenderBackend backend{ScreenWidth, ScreenHeight};
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
    std::unique_ptr<Font> font;
    std::unique_ptr<TextShaper> shaper;
};

}  // namespace engine
