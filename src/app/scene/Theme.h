#pragma once

#include <memory>

#include "engine/core/Math.h"

namespace engine {
class Sprite;
}

namespace app {

// The one look of the app: colours, corner radii, type sizes and spacings in units of the
// portrait reference canvas. Every view builder takes its values from here.
namespace Theme {

using engine::Color;

// Reference canvas (units); the screen is scaled to it.
inline constexpr float CanvasWidth = 720;
inline constexpr float CanvasHeight = 1560;

// Colours: a warm paper background, white cards and one coral accent.
inline constexpr Color Background{0.98f, 0.96f, 0.92f, 1};
inline constexpr Color Surface{1, 1, 1, 1};
inline constexpr Color SurfaceMuted{0.95f, 0.92f, 0.88f, 1};
inline constexpr Color Accent{0.93f, 0.42f, 0.36f, 1};
inline constexpr Color AccentSoft{0.99f, 0.88f, 0.84f, 1};
inline constexpr Color Secondary{0.36f, 0.55f, 0.80f, 1};
inline constexpr Color Success{0.36f, 0.70f, 0.50f, 1};
inline constexpr Color Warning{0.96f, 0.66f, 0.26f, 1};
inline constexpr Color Danger{0.88f, 0.30f, 0.30f, 1};
inline constexpr Color TextPrimary{0.20f, 0.18f, 0.22f, 1};
inline constexpr Color TextSecondary{0.50f, 0.47f, 0.50f, 1};
inline constexpr Color TextOnAccent{1, 1, 1, 1};
inline constexpr Color Divider{0.90f, 0.87f, 0.83f, 1};
inline constexpr Color Disabled{0.80f, 0.78f, 0.78f, 1};
// Behind every dialog and panel that sits over a window.
inline constexpr Color DimBackdrop{0.08f, 0.06f, 0.10f, 0.55f};
// The launch cover.
inline constexpr Color CoverTop{0.99f, 0.80f, 0.62f, 1};
inline constexpr Color CoverBottom{0.93f, 0.42f, 0.36f, 1};

// Corner radii.
inline constexpr float RadiusSmall = 12;
inline constexpr float RadiusMedium = 24;
inline constexpr float RadiusLarge = 36;

// Font sizes.
inline constexpr int FontTitle = 44;
inline constexpr int FontHeading = 36;
inline constexpr int FontBody = 30;
inline constexpr int FontButton = 32;
inline constexpr int FontCaption = 24;
inline constexpr int FontSmall = 20;

// Spacings.
inline constexpr float SpaceXS = 8;
inline constexpr float SpaceS = 16;
inline constexpr float SpaceM = 24;
inline constexpr float SpaceL = 40;
inline constexpr float SpaceXL = 64;

// Bars and common controls.
inline constexpr float TopBarHeight = 64;
inline constexpr float NavBarHeight = 140;
inline constexpr float TitleBarHeight = 110;
inline constexpr float ButtonHeight = 96;
inline constexpr float ButtonWidth = 240;
inline constexpr float DialogWidth = 600;
inline constexpr float CardWidth = CanvasWidth - 2 * SpaceL;

// Panel corners are drawn at twice the canvas resolution so they stay smooth on dense
// screens: an Image showing a panel sprite takes this as its pixels-per-unit multiplier.
inline constexpr float PanelBorderScale = 0.5f;

// A white rounded rectangle, nine-sliced so it stretches to any size with the same corners;
// tint it with the Image colour. Shared per radius: the same sprite for every panel.
std::shared_ptr<engine::Sprite> RoundedPanelSprite(float radius);
// A white filled circle, for dots, badges and round buttons.
std::shared_ptr<engine::Sprite> CircleSprite();

}  // namespace Theme

// Constants of other windows follow, one block per window.

// First-run window and navigation bar.
namespace Theme {
inline constexpr Color NavTabNormal = TextSecondary;
inline constexpr Color NavTabSelected = Accent;
// Alpha per second of the greeting, name card and closing fades, and of the congratulation.
inline constexpr float LoginFade = 2.5f;
inline constexpr float LoginCongratulationFade = 1.5f;
inline constexpr int LoginNameFont = 64;
inline constexpr float LoginHaloSize = 300;
}  // namespace Theme

// Tip window.
namespace Theme {
// Toasts: a dark pill that reads over any window.
inline constexpr Color ToastFill{0.20f, 0.18f, 0.22f, 0.90f};
inline constexpr float ToastHeight = 96;
inline constexpr float ProgressBarHeight = 28;
}  // namespace Theme

// Gallery picker.
namespace Theme {
inline constexpr int GalleryColumns = 3;
inline constexpr float GalleryCellSize = 180;
// Between the card and the screen's top and bottom edges.
inline constexpr float GalleryMargin = 120;
}  // namespace Theme

}  // namespace app
