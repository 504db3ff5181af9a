#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace app {

// A navigation tab: swaps the button's picture and the caption colour when highlighted.
class UI_ButtonToggle : public engine::Component {
public:
    // The button picture while the tab is active.
    std::shared_ptr<engine::Sprite> ToggleSprite;
    engine::Ref<engine::Text> Title;
    engine::Color Normal = engine::Color::Gray();
    engine::Color Selected = engine::Color::White();

    // Captures the image and its picture before the start-up sequence highlights a tab,
    // so the image must already be on the object when this component is added.
    void Awake() override;

    void Active(bool isAct);

private:
    engine::Ref<engine::Image> img;
    // The picture at creation: the inactive one.
    std::shared_ptr<engine::Sprite> curImgSprite;
};

}  // namespace app
