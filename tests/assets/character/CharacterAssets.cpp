/*
 * Loads the character into an engine on a manual clock and lets tests set parameters by id and
 * read back evaluated opacities and rectangles. Set and ResetParameters evaluate the model after
 * writing, and the drawable queries evaluate again before reading, so a value written straight
 * into the parameter array is seen too. The component accessors dereference the loaded root, so a
 * test has to check root() for null first.
 */
#include "CharacterAssets.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "app/character/Live2dLoader.h"
#include "charmodel/Model.h"
#include "charmodel/ModelLoader.h"
#include "charmodel/MotionAnimator.h"
#include "charmodel/RenderController.h"

namespace tobrin::assets {

namespace {

// Rectangles are a lower left corner plus a size: {0, 0, 2, 1} and {3, -1, 1, 1} give {0, -1, 4,
// 2}. A zero-sized rectangle acts as a point.
engine::Rect Union(const engine::Rect& a, const engine::Rect& b) {
    const float left = std::min(a.x, b.x), bottom = std::min(a.y, b.y);
    const float right = std::max(a.x + a.width, b.x + b.width), top = std::max(a.y + a.height, b.y + b.height);
    return {left, bottom, right - left, top - bottom};
}

}  // namespace

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// Members initialise in declaration order, and each one here uses the one before: clock, engine,
// models root, character root.
LoadedCharacter::LoadedCharacter()
    : engine_(clock_),
      modelsRoot_(&engine_.scene().CreateGameObject("Models")),
      root_(charmodel::ModelLoader::Load(modelsRoot(), (CharacterDir / "model.json").string(),
                                         app::Live2dLoader::BuiltinLoadAssetPath)) {}

charmodel::Model& LoadedCharacter::model() { return *root_->GetComponent<charmodel::Model>(); }
charmodel::MotionAnimator& LoadedCharacter::animator() { return *root_->GetComponent<charmodel::MotionAnimator>(); }
charmodel::RenderController& LoadedCharacter::renderer() {
    return *root_->GetComponent<charmodel::RenderController>();
}

void LoadedCharacter::ResetParameters() {
    for (charmodel::ModelParameter& parameter : model().parameters()) parameter.value = parameter.defaultValue;
    model().Evaluate();
}

void LoadedCharacter::Set(const std::string& parameter, float value) {
    const int index = model().ParameterIndex(parameter);
    EXPECT_GE(index, 0) << parameter;
    // EXPECT_GE records the failure but carries on, so this return keeps a negative index away
    // from the array.
    if (index < 0) return;
    model().parameters()[index].value = value;
    model().Evaluate();
}

float LoadedCharacter::Get(const std::string& parameter) {
    const int index = model().ParameterIndex(parameter);
    EXPECT_GE(index, 0) << parameter;
    return index < 0 ? 0.0f : model().parameters()[index].value;
}

float LoadedCharacter::Opacity(const std::string& drawable) {
    const int index = model().DrawableIndex(drawable);
    EXPECT_GE(index, 0) << drawable;
    model().Evaluate();
    return index < 0 ? 0.0f : model().EvaluatedOpacity(index);
}

engine::Rect LoadedCharacter::Bounds(const std::string& drawable) {
    const int index = model().DrawableIndex(drawable);
    EXPECT_GE(index, 0) << drawable;
    if (index < 0) return {};
    model().Evaluate();
    const auto vertices = model().EvaluatedVertices(index);
    // Starts at the first vertex because an empty rectangle at zero would pull the origin into the
    // bounds.
    engine::Rect bounds{vertices[0].x, vertices[0].y, 0, 0};
    for (const engine::Vector2 vertex : vertices) bounds = Union(bounds, {vertex.x, vertex.y, 0, 0});
    return bounds;
}

engine::Rect LoadedCharacter::VisibleBounds() {
    model().Evaluate();
    // Stays empty until the first visible drawable, so the origin is not counted. With nothing
    // visible the result is a zero rectangle.
    std::optional<engine::Rect> bounds;
    for (const charmodel::Drawable& drawable : model().drawables()) {
        if (Opacity(drawable.id) <= 0) continue;
        const engine::Rect own = Bounds(drawable.id);
        bounds = bounds ? Union(*bounds, own) : own;
    }
    return bounds.value_or(engine::Rect{});
}

}  // namespace tobrin::assets
