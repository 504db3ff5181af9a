/*
 * Draws a model by mapping the evaluated vertices of its drawables to target pixels and passing
 * the triangles on, in draw order. Draw first evaluates the model, then builds one affine map for
 * the whole model and fills the reused vertex buffers through it. The triangles go to a software
 * rasterizer when the backend has a render target, otherwise to the backend itself.
 */
#include "charmodel/RenderController.h"

#include "charmodel/Model.h"
#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SoftwareSurface.h"
#include "engine/render/TriangleRasterizer.h"

#include <optional>

namespace charmodel {

namespace {

// Model units to target pixels (origin top-left, y down) as an affine map:
// the root transform and an orthographic camera are both affine.
struct PixelMap {
    engine::Vector2 origin;
    engine::Vector2 xAxis;
    engine::Vector2 yAxis;

    engine::Vector2 operator()(engine::Vector2 point) const { return origin + xAxis * point.x + yAxis * point.y; }
};

// An affine map is fixed by the images of three points, so the origin and the two unit points go
// through the camera once and each vertex then costs only two scaled additions. The axes are
// differences from the origin, as the map adds the origin itself.
PixelMap MapOf(const engine::Transform& root, const engine::Camera& camera) {
    const float height = static_cast<float>(camera.pixelHeight());
    const auto pixel = [&](float x, float y) {
        const engine::Vector3 screen = camera.WorldToScreenPoint(root.TransformPoint({x, y, 0}));
        // Camera screen points count y from the bottom, target pixels from the top: at height
        // 1000, screen y 900 becomes 100.
        return engine::Vector2{screen.x, height - screen.y};
    };
    const engine::Vector2 origin = pixel(0, 0);
    return {origin, pixel(1, 0) - origin, pixel(0, 1) - origin};
}

}  // namespace

void RenderController::PrepareBuffers(const Model& model) {
    const std::vector<Drawable>& drawables = model.drawables();
    vertices_.resize(drawables.size());
    for (std::size_t i = 0; i < drawables.size(); ++i) vertices_[i].resize(drawables[i].vertices.size());
}

void RenderController::Draw(engine::RenderBackend& backend, const engine::Camera& camera) {
    Model* model = GetComponent<Model>();
    if (!model) return;
    model->Evaluate();
    if (vertices_.size() != model->drawables().size()) PrepareBuffers(*model);
    const PixelMap map = MapOf(transform(), camera);
    // A render texture is drawn into directly: SDL's triangle path costs many times more.
    std::optional<engine::TriangleRasterizer> rasterizer;
    if (engine::RenderTexture* target = backend.renderTarget()) rasterizer.emplace(target->surface().DirectTarget());
    for (int index : model->drawOrder()) {
        // The renderer list may be shorter than the drawable list; drawables beyond its end are
        // not drawn.
        if (index >= static_cast<int>(renderers_.size())) continue;
        const DrawableRenderer& renderer = renderers_[index];
        // Both opacities multiply, so 0.5 and 0.5 give 0.25. A result of 0 skips the drawable
        // before its vertices are mapped.
        const float alpha = renderer.color.a * model->EvaluatedOpacity(index);
        if (!renderer.mainTexture || alpha <= 0) continue;
        const Drawable& drawable = model->drawables()[index];
        const std::span<const engine::Vector2> points = model->EvaluatedVertices(index);
        std::vector<engine::Vertex>& vertices = vertices_[index];
        const engine::Color tint{renderer.color.r, renderer.color.g, renderer.color.b, alpha};
        for (std::size_t v = 0; v < vertices.size(); ++v) vertices[v] = {map(points[v]), drawable.uvs[v], tint};
        if (rasterizer) {
            rasterizer->DrawTriangles(renderer.mainTexture.get(), vertices, drawable.triangles);
        } else {
            backend.DrawTriangles(renderer.mainTexture.get(), vertices, drawable.triangles);
        }
    }
}

}  // namespace charmodel
