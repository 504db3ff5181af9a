/*
 * Builds the bottom bar and its four tabs, painting the tab icons in code instead of loading image
 * files. Each icon is a function that tells whether a point lies inside the shape; TabPicture
 * samples it into a texture, and BuildTab calls that twice per tab, once for the normal and once
 * for the selected colour. BuildNavigationWindow then stores each tab's button and toggle in the
 * window component.
 */
#include "app/scene/NavigationWindowView.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include "app/scene/Theme.h"
#include "app/scene/ViewBuilder.h"
#include "app/shell/firstrun/UI_ButtonToggle.h"
#include "app/shell/firstrun/UI_NavigationWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

using engine::Color;
using engine::Vector2;

// Has to equal the number of BuildTab calls below, since both the width and the position of a tab
// are derived from it.
constexpr int TabCount = 4;
constexpr float TabWidth = Theme::CanvasWidth / TabCount;
constexpr float IconSize = 56;
// Icon pictures are drawn at twice the canvas resolution so they stay sharp on large screens.
constexpr int PictureScale = 2;
// Samples per side of a pixel: 4 x 4 gives 16 samples, so edges have 17 possible alpha levels.
constexpr int Supersampling = 4;

// Whether a point of the icon's unit square (y down) lies inside the shape.
using IconShape = std::function<bool(float x, float y)>;

bool InCircle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) <= r; }

bool InBox(float x, float y, float left, float top, float right, float bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

// The roof starts as a point at y 0.08 and widens to about 0.45 on either side of the middle at y
// 0.5, so it overhangs the body, which reaches 0.32. The body starts at 0.45, inside the roof, to
// leave no gap. The door is cut out last, from both.
bool HomeShape(float x, float y) {
    const bool roof = y >= 0.08f && y <= 0.5f && std::abs(x - 0.5f) <= (y - 0.08f) * 1.07f;
    const bool body = InBox(x, y, 0.18f, 0.45f, 0.82f, 0.92f);
    const bool door = InBox(x, y, 0.42f, 0.64f, 0.58f, 0.92f);
    return (roof || body) && !door;
}

// The shoulders are a circle around (0.5, 0.98) cut off at y 0.95. Their top is at 0.58 and the
// head ends at 0.5, which leaves a clear gap between the two.
bool CharacterShape(float x, float y) {
    const float dx = (x - 0.5f) / 0.4f;
    const float dy = (y - 0.98f) / 0.4f;
    const bool shoulders = y <= 0.95f && dx * dx + dy * dy <= 1;
    return InCircle(x, y, 0.5f, 0.3f, 0.2f) || shoulders;
}

// The parts overlap or touch so that they read as one outline: the dome is as wide as the skirt
// where they meet at y 0.5, the knob reaches down to 0.19 past the dome's top at 0.16, and the
// clapper starts at the brim's lower edge, 0.8.
bool BellShape(float x, float y) {
    const float dx = (x - 0.5f) / 0.32f;
    const float dy = (y - 0.5f) / 0.34f;
    const bool dome = y <= 0.5f && dx * dx + dy * dy <= 1;
    const bool skirt = InBox(x, y, 0.18f, 0.5f, 0.82f, 0.74f);
    const bool brim = InBox(x, y, 0.08f, 0.72f, 0.92f, 0.8f);
    return dome || skirt || brim || InCircle(x, y, 0.5f, 0.88f, 0.08f) || InCircle(x, y, 0.5f, 0.13f, 0.06f);
}

bool GearShape(float x, float y) {
    constexpr int Teeth = 8;
    const float distance = std::hypot(x - 0.5f, y - 0.5f);
    // atan2 gives -0.5 to 0.5 of a turn; adding 1 keeps the value positive, because fmod of a
    // negative number would be negative and always count as a tooth. Straight right is turn 1,
    // times 8 is 8, remainder 0: a tooth. An eighth of a right angle's double, 22.5 degrees, gives
    // 8.5, remainder 0.5: a gap.
    const float turn = std::atan2(y - 0.5f, x - 0.5f) / (2 * std::numbers::pi_v<float>) + 1;
    const bool onTooth = std::fmod(turn * Teeth, 1.0f) < 0.5f;
    return distance >= 0.14f && distance <= (onTooth ? 0.46f : 0.36f);
}

// The tab's whole cell with the icon in its upper part, so the whole cell takes the press.
std::shared_ptr<engine::Sprite> TabPicture(const IconShape& shape, Color colour) {
    // The cast drops any fraction before scaling, so the picture's size is a whole multiple of
    // PictureScale.
    const int width = static_cast<int>(TabWidth) * PictureScale;
    const int height = static_cast<int>(Theme::NavBarHeight) * PictureScale;
    const float iconPixels = IconSize * PictureScale;
    const float left = (width - iconPixels) / 2;
    const float top = 20.0f * PictureScale;
    auto texture = std::make_shared<engine::Texture2D>(width, height);
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            int covered = 0;
            for (int sy = 0; sy < Supersampling; ++sy) {
                for (int sx = 0; sx < Supersampling; ++sx) {
                    // Samples sit in the middle of their sub-cells, at 0.125, 0.375, 0.625 and
                    // 0.875 of the pixel, and are then mapped to the icon's unit square.
                    const float x = (px + (sx + 0.5f) / Supersampling - left) / iconPixels;
                    const float y = (py + (sy + 0.5f) / Supersampling - top) / iconPixels;
                    // The range test comes first, so a shape is never asked about points outside
                    // its square and cannot spill into the rest of the cell.
                    if (x >= 0 && x <= 1 && y >= 0 && y <= 1 && shape(x, y)) ++covered;
                }
            }
            Color pixel = colour;
            // Coverage replaces the colour's own alpha: 8 of 16 samples give 0.5. Uncovered pixels
            // keep the colour at alpha 0.
            pixel.a = static_cast<float>(covered) / (Supersampling * Supersampling);
            texture->SetPixel(px, py, pixel);
        }
    }
    texture->Apply();
    return std::make_shared<engine::Sprite>(texture);
}

// Borrowed pointers to components on the tab's object; nothing here owns or frees them.
struct TabParts {
    engine::Button* button;
    UI_ButtonToggle* toggle;
};

TabParts BuildTab(engine::Transform& bar, int index, const char* name, const char* caption, const IconShape& shape) {
    engine::GameObject& tab = ViewBuilder::Object(bar, name);
    engine::RectTransform& rect = *tab.rectTransform();
    // The middle of the tab's share of the bar: 0.125, 0.375, 0.625 and 0.875 for indexes 0 to 3.
    // As an anchor it keeps the tabs evenly spread when the bar is wider than the reference width,
    // while each tab keeps its size.
    const float centre = (index + 0.5f) / TabCount;
    rect.anchorMin = Vector2{centre, 0.5f};
    rect.anchorMax = Vector2{centre, 0.5f};
    rect.sizeDelta = Vector2{TabWidth, Theme::NavBarHeight};
    rect.anchoredPosition = Vector2{0, 0};

    // The image first: the toggle captures its picture when it is added.
    tab.AddComponent<engine::Image>().SetSprite(TabPicture(shape, Theme::NavTabNormal));
    auto& button = tab.AddComponent<engine::Button>();
    auto& toggle = tab.AddComponent<UI_ButtonToggle>();
    // Made from the same shape and size as the normal picture, so swapping the two changes the
    // colour without moving the icon.
    toggle.ToggleSprite = TabPicture(shape, Theme::NavTabSelected);
    toggle.Normal = Theme::NavTabNormal;
    toggle.Selected = Theme::NavTabSelected;

    engine::GameObject& title = ViewBuilder::Object(tab.transform(), "Title");
    ViewBuilder::Pin(title, Vector2{0.5f, 0}, Vector2{TabWidth, 44}, Vector2{0, 18});
    toggle.Title = &ViewBuilder::Label(title, caption, Theme::FontCaption, Theme::NavTabNormal);
    return {&button, &toggle};
}

}  // namespace

UI_NavigationWindow& BuildNavigationWindow(engine::Transform& parent) {
    engine::GameObject& object = ViewBuilder::Object(parent, "UINavigationWindow");
    ViewBuilder::Band(object, false, Theme::NavBarHeight);
    ViewBuilder::Panel(object, Theme::Surface, 0);
    ViewBuilder::Group(object, true);
    auto& window = object.AddComponent<UI_NavigationWindow>();

    engine::GameObject& divider = ViewBuilder::Object(object.transform(), "Divider");
    ViewBuilder::Band(divider, true, 2);
    ViewBuilder::Panel(divider, Theme::Divider, 0).raycastTarget = false;

    // The index sets the place from left to right, so each tab needs its own, from 0 to TabCount -
    // 1.
    const TabParts home = BuildTab(object.transform(), 0, "BtnHome", "首页", HomeShape);
    const TabParts chara = BuildTab(object.transform(), 1, "BtnChara", "角色", CharacterShape);
    const TabParts notion = BuildTab(object.transform(), 2, "BtnNotion", "提醒", BellShape);
    const TabParts setting = BuildTab(object.transform(), 3, "BtnSetting", "设置", GearShape);
    window.BtnHome = home.button;
    window.HomeToggle = home.toggle;
    window.BtnChara = chara.button;
    window.CharaToggle = chara.toggle;
    window.BtnNotion = notion.button;
    window.NotionToggle = notion.toggle;
    window.BtnSetting = setting.button;
    window.SettingToggle = setting.toggle;
    return window;
}

}  // namespace app
