#include "app/shell/ads/HouseAdScreen.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/media/ImageLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

void SetVisible(engine::CanvasGroup& group, bool visible) {
    group.alpha = visible ? 1.0f : 0.0f;
    group.interactable = visible;
    group.blocksRaycasts = visible;
}

}  // namespace

void HouseAdScreen::SetSdk(platform::HouseAdSdk* sdk) {
    if (sdk_) sdk_->SetDisplay(nullptr);
    sdk_ = sdk;
    if (sdk_) sdk_->SetDisplay(this);
}

void HouseAdScreen::Start() {
    // The image is the ad: a tap on it is a click.
    SplashImage->gameObject().AddComponent<engine::Button>().onClick.AddListener([this] {
        if (onClick_) onClick_();
    });
    BtnSkip->onClick.AddListener([this] {
        if (onSkip_) onSkip_();
    });
}

// Unscaled: the ad counts real seconds whatever the app does with time.
void HouseAdScreen::Update() {
    if (sdk_) sdk_->Tick(engine::Time::unscaledDeltaTime());
}

void HouseAdScreen::OnDestroy() { SetSdk(nullptr); }

bool HouseAdScreen::Prepare(const std::filesystem::path& image) {
    std::shared_ptr<engine::Texture2D> texture = engine::ImageLoader::FromFile(image);
    if (!texture) return false;
    SplashImage->SetTexture(std::move(texture));
    return true;
}

void HouseAdScreen::Present(std::function<void()> onClick, std::function<void()> onSkip) {
    onClick_ = std::move(onClick);
    onSkip_ = std::move(onSkip);
    // Over the launch cover and every window built after this screen.
    transform().SetAsLastSibling();
    SetVisible(*Group, true);
}

void HouseAdScreen::ShowSecondsLeft(int seconds) { SkipText->SetText(fmt::format("跳过 {}", seconds)); }

void HouseAdScreen::Dismiss() {
    onClick_ = {};
    onSkip_ = {};
    SetVisible(*Group, false);
}

}  // namespace app
