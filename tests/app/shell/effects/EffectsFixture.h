#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/shell/ActiveScene.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

namespace app {

// A running scene on a manual clock, made the active one, at a frame rate of
// the test's choosing (30 unless set). Errors of lifecycle calls land in log.
class EffectsFixture : public testing::Test {
protected:
    explicit EffectsFixture(int framesPerSecond = 30) {
        engine::Application::SetTargetFrameRate(framesPerSecond);
        ActiveScene::Set(&scene());
    }
    ~EffectsFixture() override {
        ActiveScene::Set(nullptr);
        engine::Application::SetTargetFrameRate(-1);
    }

    engine::Scene& scene() { return engine.scene(); }
    engine::GameObject& Object(const std::string& name) {
        return scene().CreateGameObject(name, nullptr, engine::TransformKind::Rect);
    }
    engine::Text& Label(const std::string& name) { return Object(name).AddComponent<engine::Text>(); }

    engine::LogCapture log;
    engine::ManualClock clock;
    engine::Engine engine{clock};
};

}  // namespace app
