/*
 * Holds the colours and cached mesh of a UI element. Setters only mark the mesh dirty; Prepare
 * rebuilds it when needed, and Draw sends it to the backend. Each rebuild takes a new stamp, which
 * lets a draw key stand for the whole mesh with one number.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/media/Texture2D.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIHierarchy.h"

namespace engine {

namespace {
// Shared by all graphics, so no two builds get the same stamp; 0 means never built.
std::uint64_t lastMeshStamp = 0;
}  // namespace

void Graphic::SetColor(Color color) {
    // Setting the same colour again must not force a rebuild.
    if (SameColor(color, color_)) return;
    color_ = color;
    SetVerticesDirty();
}

void Graphic::SetTintColor(Color tint) {
    if (SameColor(tint, tint_)) return;
    tint_ = tint;
    SetVerticesDirty();
}

void Graphic::SetCanvasAlpha(float alpha) {
    if (alpha == canvasAlpha_) return;
    canvasAlpha_ = alpha;
    SetVerticesDirty();
}

RectTransform* Graphic::rectTransform() { return RectOf(*this); }

Canvas* Graphic::canvas() { return FindInParents<Canvas>(transform()); }

bool Graphic::ContainsLocalPoint(Vector2) { return true; }

// Factors multiply: alpha 0.8 with tint alpha 0.5, canvas alpha 1 and group alpha 0.5 gives 0.2.
Color Graphic::FinalColor(float groupAlpha) const {
    return Color{color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b,
                 color_.a * tint_.a * canvasAlpha_ * groupAlpha};
}

void Graphic::Prepare(const GraphicDrawState& state) {
    const Color finalColor = FinalColor(state.groupAlpha);
    // A moved frame or faded group triggers a rebuild even without a setter call.
    if (!verticesDirty_ && state.frame == builtFrame_ && SameColor(finalColor, builtColor_)) return;
    mesh_.Clear();
    BuildMesh(mesh_, state, finalColor);
    builtFrame_ = state.frame;
    builtColor_ = finalColor;
    verticesDirty_ = false;
    ++meshBuilds_;
    meshStamp_ = ++lastMeshStamp;
}

void Graphic::Draw(RenderBackend& backend, const GraphicDrawState& state) {
    Prepare(state);
    // A fully transparent graphic still has its mesh and stamp kept current but issues no draw
    // call.
    if (builtColor_.a <= 0) return;
    DrawMesh(backend, mesh_, state, builtColor_);
}

void Graphic::AppendDrawKey(std::vector<std::uint64_t>& key) const {
    key.push_back(meshStamp_);
    const Texture2D* texture = mainTexture();
    // The version is included so that new content under the same texture id changes the key.
    key.push_back(texture ? texture->id() : 0);
    key.push_back(texture ? texture->version() : 0);
}

void Graphic::DrawMesh(RenderBackend& backend, const UIMesh& mesh, const GraphicDrawState&, Color) {
    if (mesh.Empty()) return;
    backend.DrawTriangles(mainTexture(), mesh.vertices, mesh.indices);
}

}  // namespace engine
