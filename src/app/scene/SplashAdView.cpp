/*
 * Sets up advertising for a scene and, for one kind of SDK, the screen its ads appear on.
 * BuildAdvertising installs the SDK, clears the previous ad and copies the settings into
 * SplashAdMan and a new Ads_CJS object. Only then may it build the splash view, whose parts are
 * wired into a HouseAdScreen that receives the SDK.
 */
#include "app/scene/SplashAdView.h"

#include "app/scene/AppServices.h"
#include "app/scene/Theme.h"
#include "app/scene/ViewBuilder.h"
#include "app/settings/AppSettings.h"
#include "app/shell/ads/Ads_CJS.h"
#include "app/shell/ads/HouseAdScreen.h"
#include "app/shell/ads/SplashAdMan.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "platform/HouseAdSdk.h"

namespace app {

using engine::Vector2;

namespace {

// The skip button: a dark pill in the top-right corner, clear of the status bar.
constexpr Vector2 SkipSize{150, 64};
constexpr float SkipTop = 72;
constexpr engine::Color SkipFill{0.10f, 0.08f, 0.12f, 0.55f};

}  // namespace

HouseAdScreen& BuildSplashAdView(engine::Transform& parent) {
    engine::GameObject& root = ViewBuilder::Object(parent, "UISplashAd");
    ViewBuilder::Stretch(root);
    auto& group = ViewBuilder::Group(root, false);

    engine::GameObject& image = ViewBuilder::Object(root.transform(), "SplashImage");
    ViewBuilder::Stretch(image);
    auto& rawImage = image.AddComponent<engine::RawImage>();

    engine::Button& skip = ViewBuilder::TextButton(root.transform(), "BtnSkip", "跳过", SkipSize,
                                                   Vector2{0, 0}, SkipFill, Theme::TextOnAccent);
    // Anchors the button to the top-right corner; the negative offsets move it 24 units left and
    // 72 down.
    ViewBuilder::Pin(skip.gameObject(), Vector2{1, 1}, SkipSize, Vector2{-Theme::SpaceM, -SkipTop});
    // The caption is looked up under the name "Text", so the renaming has to follow the lookup.
    engine::GameObject& caption = skip.transform().Find("Text")->gameObject();
    caption.name = "SkipText";

    auto& screen = root.AddComponent<HouseAdScreen>();
    screen.Group = &group;
    screen.SplashImage = &rawImage;
    screen.BtnSkip = &skip;
    screen.SkipText = caption.GetComponent<engine::Text>();
    return screen;
}

void BuildAdvertising(engine::Transform& parent, const AppServices& services) {
    platform::AdsSdk::SetCurrent(services.adsSdk);
    // An ad of an earlier scene belongs to its SDK, not to this one.
    SplashAdMan::SplashAd.reset();
    // A copy, so default settings can stand in when the services carry none.
    const AppSettings::AdSettings ads =
        services.settings ? services.settings->Ads : AppSettings::AdSettings{};
    SplashAdMan::CodeId = ads.CodeId;
    SplashAdMan::LogTag = ads.LogTag;
    auto& manager = parent.gameObject().scene().CreateGameObject("Ads_CJS").AddComponent<Ads_CJS>();
    manager.AppId = ads.AppId;
    manager.AppName = ads.AppName;
    // The cast gives null for another SDK and for no SDK at all; in both cases no splash screen is
    // built.
    if (auto* houseAd = dynamic_cast<platform::HouseAdSdk*>(services.adsSdk))
        BuildSplashAdView(parent).SetSdk(houseAd);
}

}  // namespace app
