#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIMesh.h"

namespace engine {

class Camera;

// Small hierarchy helpers the toolkit shares.

inline bool IsEnabled(const Component& component) { return component.isActiveAndEnabled(); }

inline void SetComponentEnabled(Component& component, bool enabled) {
    if (component.enabled() != enabled) component.SetEnabled(enabled);
}

inline RectTransform* RectOf(Transform* transform) { return dynamic_cast<RectTransform*>(transform); }
inline RectTransform* RectOf(Transform& transform) { return RectOf(&transform); }
inline RectTransform* RectOf(const Component& component) { return component.gameObject().rectTransform(); }

inline int ChildCount(Transform& node) { return node.childCount(); }
inline Transform& ChildAt(Transform& node, int index) { return node.GetChild(index); }

inline GameObject* ParentObject(GameObject& object) {
    Transform* parent = object.transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

// The nearest T on node or above it, whatever its enabled state.
template <typename T>
T* FindInParents(Transform& node) {
    for (Transform* at = &node; at; at = at->parent())
        if (T* found = at->gameObject().template GetComponent<T>()) return found;
    return nullptr;
}

inline bool SameColor(Color a, Color b) { return a == b; }

// A new UI object (with a RectTransform) under parent.
inline GameObject& CreateUIObject(Scene& scene, std::string name, Transform* parent) {
    return GameObject::Create(scene, std::move(name), parent, TransformKind::Rect);
}

// Where a rectangle lands on a target of the given pixel height (origin top-left).
PixelFrame PixelFrameOf(RectTransform& rect, Camera* camera, int targetHeight);

}  // namespace engine
