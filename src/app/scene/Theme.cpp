/*
 * Draws the white shapes behind panels and round controls pixel by pixel, with soft edges held in
 * the alpha channel. Both public functions fill a texture through Coverage, wrap it in a sprite
 * and keep that sprite for later calls, so callers share it and must not alter it for one use.
 */
#include "app/scene/Theme.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/media/Sprite.h"
#include "engine/media/Texture2D.h"

namespace app::Theme {

namespace {

constexpr float Supersample = 1 / PanelBorderScale;
// The solid middle that the slicing stretches.
constexpr int MiddlePixels = 2;

// How much of the pixel at (x, y) lies inside a disc, from its distance to the rim.
float Coverage(float x, float y, float centreX, float centreY, float radius) {
    // Measured from the pixel's centre: a distance equal to the radius gives 0.5, and the alpha
    // runs from 1 to 0 across one pixel around the rim.
    const float distance = std::hypot(x + 0.5f - centreX, y + 0.5f - centreY);
    return std::clamp(radius - distance + 0.5f, 0.0f, 1.0f);
}

std::shared_ptr<engine::Texture2D> RoundedTexture(int radiusPixels) {
    const int size = 2 * radiusPixels + MiddlePixels;
    auto texture = std::make_shared<engine::Texture2D>(size, size);
    // For a radius of 48 pixels the size is 98 and the corner centres lie at 48 and 50; columns 48
    // and 49 are the stretchable middle.
    const float far = static_cast<float>(size - radiusPixels);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The nearest corner centre; inside the middle cross the pixel is solid.
            const float cx = x < radiusPixels ? radiusPixels : (x >= size - radiusPixels ? far : x + 0.5f);
            const float cy = y < radiusPixels ? radiusPixels : (y >= size - radiusPixels ? far : y + 0.5f);
            const float alpha = Coverage(static_cast<float>(x), static_cast<float>(y), cx, cy, radiusPixels);
            texture->SetPixel(x, y, engine::Color{1, 1, 1, alpha});
        }
    }
    texture->Apply();
    return texture;
}

}  // namespace

std::shared_ptr<engine::Sprite> RoundedPanelSprite(float radius) {
    static std::map<int, std::shared_ptr<engine::Sprite>> sprites;
    // The cache key is the radius in whole pixels: 24 and 24.1 both give 48 and share a sprite.
    // The minimum of 1 keeps a zero radius from producing an empty border.
    const int radiusPixels = std::max(1, static_cast<int>(std::lround(radius * Supersample)));
    std::shared_ptr<engine::Sprite>& sprite = sprites[radiusPixels];
    if (!sprite) {
        auto texture = RoundedTexture(radiusPixels);
        const auto border = static_cast<float>(radiusPixels);
        sprite = std::make_shared<engine::Sprite>(
            texture, engine::Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
            engine::SpriteBorder{border, border, border, border});
        sprite->name = "RoundedPanel";
    }
    return sprite;
}

std::shared_ptr<engine::Sprite> CircleSprite() {
    static const std::shared_ptr<engine::Sprite> sprite = [] {
        // The disc's radius is 63 in a texture of 128, so the outermost pixels are transparent and
        // the soft rim is not cut off.
        constexpr int size = 128;
        auto texture = std::make_shared<engine::Texture2D>(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                texture->SetPixel(x, y, engine::Color{1, 1, 1, Coverage(x, y, size / 2.0f, size / 2.0f, size / 2.0f - 1)});
        texture->Apply();
        auto circle = std::make_shared<engine::Sprite>(texture);
        circle->name = "Circle";
        return circle;
    }();
    return sprite;
}

}  // namespace app::Theme
