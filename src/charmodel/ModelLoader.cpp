/*
 * Turns a model file into a scene object in two stages. The stage that can refuse runs first: the
 * text is fetched through the caller's loader and parsed into a ModelDescription, then the
 * textures it names are gathered into a map keyed by path. The root object is created only after
 * all of that has succeeded, which is why a refusal has nothing to undo in the scene. The second
 * stage empties the description into the components, so anything still needed from a member must
 * be read before that member is moved out.
 */
#include "charmodel/ModelLoader.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <variant>

#include "charmodel/LookAtController.h"
#include "charmodel/Model.h"
#include "charmodel/ModelFileReader.h"
#include "charmodel/MotionAnimator.h"
#include "charmodel/PhysicsController.h"
#include "charmodel/RenderController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"

namespace charmodel {

namespace {

using Textures = std::map<std::string, std::shared_ptr<engine::Texture2D>>;

// Every texture the drawables name, each file asked for once; empty when one is missing.
std::optional<Textures> LoadTextures(const ModelDescription& description, const AssetLoader& loader,
                                     const std::string& modelPath) {
    Textures textures;
    for (const Drawable& drawable : description.drawables) {
        // Paths are compared as plain strings, so drawables share a texture only when their paths
        // are spelled identically.
        if (textures.contains(drawable.texturePath)) continue;
        Asset asset = loader(AssetType::Texture, drawable.texturePath);
        auto* texture = std::get_if<std::shared_ptr<engine::Texture2D>>(&asset);
        // Two failures meet here: the asset holds another alternative than a texture, or it holds
        // a null texture pointer.
        if (!texture || !*texture) {
            engine::Log::Error("Model file \"{}\" refused: texture \"{}\" of drawable \"{}\" is missing or does not decode",
                               modelPath, drawable.texturePath, drawable.id);
            return std::nullopt;
        }
        textures.emplace(drawable.texturePath, std::move(*texture));
    }
    return textures;
}

void AddHitShape(engine::Transform& root, const HitShape& shape) {
    // Each shape gets its own child object, and its position goes into the collider's offset or
    // points, not into the child's transform.
    engine::GameObject& object = engine::GameObject::Create(root.gameObject().scene(), shape.id, &root);
    switch (shape.kind) {
    case HitShapeKind::Box: {
        auto& box = object.AddComponent<engine::BoxCollider2D>();
        box.layer = shape.layer;
        box.offset = shape.center;
        box.size = shape.size;
        break;
    }
    case HitShapeKind::Circle: {
        auto& circle = object.AddComponent<engine::CircleCollider2D>();
        circle.layer = shape.layer;
        circle.offset = shape.center;
        circle.radius = shape.radius;
        break;
    }
    case HitShapeKind::Polygon: {
        auto& polygon = object.AddComponent<engine::PolygonCollider2D>();
        polygon.layer = shape.layer;
        polygon.points = shape.points;
        break;
    }
    }
}

}  // namespace

engine::GameObject* ModelLoader::Load(engine::Transform& parent, const std::string& modelPath,
                                      const AssetLoader& loader) {
    Asset text = loader(AssetType::Text, modelPath);
    // This points into text, which therefore has to stay alive and unchanged until Read has
    // returned.
    const std::string* contents = std::get_if<std::string>(&text);
    if (!contents || contents->empty()) {
        engine::Log::Error("Model file \"{}\" refused: the file is missing or empty", modelPath);
        return nullptr;
    }
    // For "models/cat.json" the folder passed on is "models" and the root object is named "cat".
    const std::filesystem::path path(modelPath);
    std::optional<ModelDescription> description =
        ModelFileReader::Read(*contents, path.parent_path().generic_string(), modelPath);
    if (!description) return nullptr;
    std::optional<Textures> textures = LoadTextures(*description, loader, modelPath);
    if (!textures) return nullptr;

    engine::GameObject& root = engine::GameObject::Create(parent.gameObject().scene(), path.stem().string(), &parent);
    // Renderer i belongs to drawable i, so both lists must keep the same order and length. This
    // loop has to run before the drawables are moved into Model below.
    std::vector<DrawableRenderer> renderers(description->drawables.size());
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        renderers[i].color = description->drawables[i].color;
        // The lookup always finds an entry, because LoadTextures succeeds only with one for every
        // drawable path. Copying the shared pointer keeps the texture alive after the map is gone.
        renderers[i].mainTexture = textures->at(description->drawables[i].texturePath);
    }
    root.AddComponent<Model>().Setup(std::move(description->parameters), std::move(description->deformers),
                                     std::move(description->drawables));
    root.AddComponent<RenderController>().renderers() = std::move(renderers);
    // Motions first, then look-at and physics after all updates, which read what motions wrote.
    root.AddComponent<MotionAnimator>().Setup(std::move(description->motions), description->initialState);
    root.AddComponent<LookAtController>().Setup(std::move(description->lookAt));
    root.AddComponent<PhysicsController>().Setup(std::move(description->physics));
    // The hit shapes are the one list not moved out of the description, so they can still be read
    // here.
    for (const HitShape& shape : description->hitShapes) AddHitShape(root.transform(), shape);
    engine::Log::Info("Model \"{}\" loaded", modelPath);
    return &root;
}

}  // namespace charmodel
