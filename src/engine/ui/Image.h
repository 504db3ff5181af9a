#pragma once

#include <memory>

#include "engine/media/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };

// A sprite (or a plain colour without one) stretched over its rectangle, 9-sliced,
// or partly filled.
class Image : public Graphic {
public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);

    ImageType type() const { return type_; }
    void SetType(ImageType type);

    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin origin);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1

    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve);

    // Canvas units per sprite pixel of a 9-slice border.
    float pixelsPerUnitMultiplier() const { return borderScale_; }
    void SetPixelsPerUnitMultiplier(float scale);

    // The rectangle takes the sprite's size in pixels.
    void SetNativeSize();
    Vector2 PreferredSize() const;

protected:
    void BuildMesh(UIMesh& mesh, const GraphicDrawState& state, Color color) override;
    const Texture2D* mainTexture() const override;

private:
    Rect AspectArea();

    std::shared_ptr<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    FillOrigin fillOrigin_ = FillOrigin::Bottom;
    bool fillClockwise_ = true;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
    float borderScale_ = 1;
};

}  // namespace engine
