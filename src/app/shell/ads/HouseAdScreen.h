#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/HouseAdSdk.h"

namespace engine {
class Button;
class CanvasGroup;
class RawImage;
class Text;
}  // namespace engine

namespace app {

// The house ad's full-screen view over everything, and its clock: it ticks the SDK once a
// frame, so the SDK's callbacks come from the main thread. Hidden, it lets every press through.
class HouseAdScreen : public engine::Component, public platform::HouseAdDisplay {
public:
    engine::Ref<engine::CanvasGroup> Group;
    engine::Ref<engine::RawImage> SplashImage;
    engine::Ref<engine::Button> BtnSkip;
    engine::Ref<engine::Text> SkipText;

    // Not owned; the screen becomes the SDK's display. Null detaches it.
    void SetSdk(platform::HouseAdSdk* sdk);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool Prepare(const std::filesystem::path& image) override;
    void Present(std::function<void()> onClick, std::function<void()> onSkip) override;
    void ShowSecondsLeft(int seconds) override;
    void Dismiss() override;

private:
    platform::HouseAdSdk* sdk_ = nullptr;
    std::function<void()> onClick_;
    std::function<void()> onSkip_;
};

}  // namespace app
