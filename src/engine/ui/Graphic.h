#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIMesh.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;
class RenderBackend;
class Texture2D;

// What the canvas walk hands a graphic when it draws it.
struct GraphicDrawState {
    PixelFrame frame;    // the graphic's rectangle on the target
    float groupAlpha = 1;  // product of the enclosing canvas groups
    float pixelsPerUnit = 1;  // target pixels per canvas unit, for text sizes
};

// Base of everything a canvas draws. Geometry is rebuilt only when an input changed
// (a setter marked it dirty, the rectangle moved, or a tint or alpha changed);
// otherwise the previous mesh is drawn again.
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color color);

    // Whether presses can land on this graphic.
    bool raycastTarget = true;

    // Multiplied into color without changing it: the tint of a selectable and the
    // fade of a toggle's mark.
    Color tintColor() const { return tint_; }
    void SetTintColor(Color tint);
    void SetCanvasAlpha(float alpha);
    float canvasAlpha() const { return canvasAlpha_; }

    RectTransform* rectTransform();
    Canvas* canvas();

    // The graphic's own contents changed: its mesh is rebuilt before the next draw.
    void SetVerticesDirty() { verticesDirty_ = true; }

    // Rebuilds the mesh if an input changed since the last build.
    void Prepare(const GraphicDrawState& state);
    // Prepares, then draws the mesh (nothing when fully transparent).
    void Draw(RenderBackend& backend, const GraphicDrawState& state);
    // Appends what decides the pixels of the prepared mesh: which build it is and
    // the texture's identity and version. Equal keys draw equal pixels, as long as
    // every change to a graphic's drawing marks its vertices dirty.
    void AppendDrawKey(std::vector<std::uint64_t>& key) const;
    // Whether the graphic's shape covers a point given in its rectangle's local
    // coordinates (the rectangle test is done by the caller).
    virtual bool ContainsLocalPoint(Vector2 local);

    // Meshes built so far: a frame with nothing changed builds none.
    std::uint64_t meshBuildCount() const { return meshBuilds_; }

protected:
    // Fills mesh for the current state; color already includes tint and alpha.
    virtual void BuildMesh(UIMesh& mesh, const GraphicDrawState& state, Color color) = 0;
    // Draws what BuildMesh made; texts draw their layout instead.
    virtual void DrawMesh(RenderBackend& backend, const UIMesh& mesh, const GraphicDrawState& state, Color color);
    virtual const Texture2D* mainTexture() const { return nullptr; }

    Color FinalColor(float groupAlpha) const;

private:
    Color color_{1, 1, 1, 1};
    Color tint_{1, 1, 1, 1};
    float canvasAlpha_ = 1;
    bool verticesDirty_ = true;
    UIMesh mesh_;
    PixelFrame builtFrame_{};
    Color builtColor_{};
    std::uint64_t meshBuilds_ = 0;
    // Unique over all graphics, so a new graphic never repeats an old key.
    std::uint64_t meshStamp_ = 0;
};

}  // namespace engine
