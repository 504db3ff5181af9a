/*
 * Builds the cover shown at launch from textures computed in code. A one-pixel-wide gradient fills
 * the screen, with the logo disc and the name placed above it as children. All of them sit under
 * one canvas group, which is returned so the caller can hide the whole cover at once.
 */
#include "app/scene/LaunchCoverView.h"

#include <algorithm>
#include <cmath>

#include "app/scene/Theme.h"
#include "app/scene/ViewBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {

using engine::Color;
using engine::Vector2;

namespace {

constexpr float LogoSize = 260;
constexpr int NameFontSize = 72;

// A vertical gradient, stretched over the screen.
std::shared_ptr<engine::Texture2D> MakeGradientTexture(Color top, Color bottom) {
    constexpr int height = 256;
    auto texture = std::make_shared<engine::Texture2D>(1, height);
    // Dividing by 255, not 256, makes both ends exact: row 0 is the pure top colour and row 255
    // the pure bottom colour.
    for (int y = 0; y < height; ++y) texture->SetPixel(0, y, Color::Lerp(top, bottom, y / (height - 1.0f)));
    texture->Apply();
    return texture;
}

}  // namespace

std::shared_ptr<engine::Texture2D> MakeLogoTexture(int size) {
    auto texture = std::make_shared<engine::Texture2D>(size, size);
    const float centre = size / 2.0f;
    // For size 260 the centre is 130 and the radius 129. The outermost pixels lie at least 129.5
    // from the centre, so their alpha is 0 and the disc is not cut off at the edge.
    const float radius = size / 2.0f - 1;
    const Color inner{1.0f, 0.96f, 0.90f, 1};
    const Color outer{1.0f, 0.78f, 0.35f, 1};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float distance = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
            // The ratio is capped at 1, so the corners beyond the disc keep the outer colour while
            // alpha hides them.
            Color color = Color::Lerp(inner, outer, std::min(distance / radius, 1.0f));
            color.a = std::clamp(radius - distance + 0.5f, 0.0f, 1.0f);  // smooth rim
            texture->SetPixel(x, y, color);
        }
    }
    texture->Apply();
    texture->name = "Logo";
    return texture;
}

engine::CanvasGroup& BuildLaunchCover(engine::Transform& parent) {
    engine::GameObject& cover = ViewBuilder::Object(parent, "MainCanvas");
    ViewBuilder::Stretch(cover);
    // Shown from the start, unlike the windows, which are built hidden.
    auto& group = ViewBuilder::Group(cover, true);
    cover.AddComponent<engine::Image>().SetSprite(
        std::make_shared<engine::Sprite>(MakeGradientTexture(Theme::CoverTop, Theme::CoverBottom)));

    engine::GameObject& logo = ViewBuilder::Object(cover.transform(), "Logo");
    ViewBuilder::Place(logo, Vector2{LogoSize, LogoSize}, Vector2{0, 160});
    auto& logoImage = logo.AddComponent<engine::Image>();
    // Drawn at LogoSize, so one texel covers one canvas unit.
    logoImage.SetSprite(std::make_shared<engine::Sprite>(MakeLogoTexture(static_cast<int>(LogoSize))));
    logoImage.raycastTarget = false;

    engine::GameObject& name = ViewBuilder::Object(cover.transform(), "AppName");
    ViewBuilder::Place(name, Vector2{Theme::CardWidth, 120}, Vector2{0, -60});
    ViewBuilder::Label(name, "Tobrin", NameFontSize, Theme::TextOnAccent).SetBold(true);
    return group;
}

}  // namespace app
