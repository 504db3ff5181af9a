/*
 * Builds a scene node and keeps its components in step with the scene. The constructor puts the
 * transform first in components_; Attach appends later components, registers them and, when the
 * object is active, runs Awake and enabling at once. transform_ points to the component owned by
 * components_.front(), so SwapToRectTransform has to change both.
 */
#include "engine/core/GameObject.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string objectName, TransformKind kind)
    : name(std::move(objectName)), scene_(&scene) {
    std::unique_ptr<Transform> transform =
        kind == TransformKind::Rect ? std::make_unique<RectTransform>() : std::make_unique<Transform>();
    transform->gameObject_ = this;
    // The transform does not go through Attach and gets no Awake call here, so it is marked as if
    // it had.
    transform->awoken_ = true;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(Scene& scene, std::string name, Transform* parent, TransformKind kind) {
    return scene.CreateGameObject(std::move(name), parent, kind);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!IsAlive()) return;
    const Transform* parent = transform_->parent();
    // A root counts as having an active parent.
    scene_->RefreshActivation(*this, parent ? parent->gameObject().activeInHierarchy() : true);
}

RectTransform* GameObject::rectTransform() const { return dynamic_cast<RectTransform*>(transform_); }

void GameObject::Attach(std::unique_ptr<Component> owned) {
    Component& component = *owned;
    component.gameObject_ = this;
    components_.push_back(std::move(owned));
    scene_->Register(component);
    if (!IsAlive()) {
        scene_->Destroy(component);
        return;
    }
    if (!activeInHierarchy_) return;
    component.awoken_ = true;
    Scene::Call(component, Scene::Stage::Awake);
    // Awake may have disabled or destroyed the component or deactivated the object, so all three
    // are checked after it.
    if (component.enabled_ && component.IsAlive() && activeInHierarchy_) scene_->Enable(component);
}

RectTransform& GameObject::SwapToRectTransform() {
    if (RectTransform* existing = rectTransform()) return *existing;
    auto rect = std::make_unique<RectTransform>();
    RectTransform& made = *rect;
    made.gameObject_ = this;
    made.awoken_ = true;
    made.TakePlaceOf(*transform_);
    // The plain transform's position becomes the anchored placement.
    const Vector2 local{made.localPosition.x, made.localPosition.y};
    // With local (10, 5) and an anchor reference of (4, 5) the anchored position is (6, 0).
    made.anchoredPosition = local - made.AnchorReference();
    made.derivedLocal_ = local;
    transform_ = &made;
    // Frees the old transform, so its place has to be taken over and transform_ redirected before
    // this.
    components_.front() = std::move(rect);
    return made;
}

std::size_t GameObject::childCount() const { return transform_->children().size(); }

GameObject& GameObject::child(std::size_t index) const { return transform_->children()[index]->gameObject(); }

GameObject* GameObject::parentObject() const {
    Transform* parent = transform_->parent();
    return parent ? &parent->gameObject() : nullptr;
}

}  // namespace engine
