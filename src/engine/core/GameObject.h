#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TransformKind.h"

namespace engine {

class RectTransform;
class Scene;
class Transform;

// A named node of the scene: its Transform (always the first component) and
// the components added to it. Created and owned by a Scene.
class GameObject : public Object {
public:
    std::string name;

    // The new object is active; parent null makes it a root of scene.
    static GameObject& Create(Scene& scene, std::string name, Transform* parent = nullptr,
                              TransformKind kind = TransformKind::Plain);

    ~GameObject() override;

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }

    Transform& transform() const { return *transform_; }
    // The RectTransform, or null for a plain transform.
    RectTransform* rectTransform() const;
    Scene& scene() const { return *scene_; }

    // Awake and OnEnable run at once when the object is active in the
    // hierarchy. AddComponent<RectTransform>() swaps the plain transform for a
    // RectTransform (keeping hierarchy and local values) and returns it.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);

    // The first component of type T (a class or interface), skipping destroyed ones.
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // Depth-first from this object (included); inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object and then its ancestors.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;

    std::size_t componentCount() const { return components_.size(); }
    Component& GetComponentAt(std::size_t index) const { return *components_.at(index); }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    GameObject(Scene& scene, std::string name, TransformKind kind);
    void Attach(std::unique_ptr<Component> component);
    RectTransform& SwapToRectTransform();

    template <typename T>
    void CollectInChildren(bool includeInactive, std::vector<T*>& found) const;
    // Hierarchy reads that keep this header free of Transform's definition.
    std::size_t childCount() const;
    GameObject& child(std::size_t index) const;
    GameObject* parentObject() const;

    Scene* scene_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
};

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    if constexpr (std::is_same_v<T, RectTransform>) {
        return SwapToRectTransform();
    } else {
        static_assert(!std::is_base_of_v<Transform, T>, "a GameObject has exactly one Transform");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        Attach(std::move(owned));
        return component;
    }
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_) {
        if (!component->IsAlive()) continue;
        if (T* found = dynamic_cast<T*>(component.get())) return found;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
        if (!component->IsAlive()) continue;
        if (T* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
    return found;
}

template <typename T>
void GameObject::CollectInChildren(bool includeInactive, std::vector<T*>& found) const {
    if (!IsAlive() || (!includeInactive && !activeInHierarchy_)) return;
    for (const auto& component : components_) {
        if (!component->IsAlive()) continue;
        if (T* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
    for (std::size_t i = 0, n = childCount(); i < n; ++i) child(i).CollectInChildren(includeInactive, found);
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!IsAlive() || (!includeInactive && !activeInHierarchy_)) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (std::size_t i = 0, n = childCount(); i < n; ++i) {
        if (T* below = child(i).template GetComponentInChildren<T>(includeInactive)) return below;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(includeInactive, found);
    return found;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* at = this; at; at = at->parentObject()) {
        if (!includeInactive && !at->activeInHierarchy()) continue;
        if (T* found = at->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}

template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject().GetComponentInChildren<T>(includeInactive);
}

template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject().GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine

// Users of GameObject nearly always walk its transform too.
#include "engine/core/Transform.h"
