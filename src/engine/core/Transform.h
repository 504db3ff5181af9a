#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TransformKind.h"

namespace engine {

// Placement in the hierarchy: local position, scale and rotation about z
// (2D only) relative to the parent.
class Transform : public Component {
public:
    Vector3 localPosition{0, 0, 0};
    Vector3 localScale{1, 1, 1};
    float localRotationZ = 0;  // degrees, counter-clockwise

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world position, rotation and scale;
    // otherwise the local values are kept. Refused (logged) when parent is
    // this transform or one of its descendants.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    int childCount() const { return static_cast<int>(children_.size()); }
    // Throws std::out_of_range for a bad index.
    Transform& GetChild(int index) const;
    // A direct child by name; "a/b" walks down direct children.
    Transform* Find(std::string_view name) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& ancestor) const;
    const std::vector<Transform*>& children() const { return children_; }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    float rotationZ() const;
    void SetRotationZ(float worldDegrees);
    Vector3 lossyScale() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;

protected:
    // The position in the parent's space used for placement; a RectTransform
    // derives it from its anchors.
    virtual Vector3 EffectiveLocalPosition() const { return localPosition; }
    // Around a change of parent; keepWorld tells which SetParent mode.
    virtual void BeforeParentChange() {}
    virtual void AfterParentChange(bool keepWorld) { (void)keepWorld; }

private:
    friend class GameObject;
    friend class Scene;

    struct Affine;
    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    void TakePlaceOf(Transform& old);
    std::vector<Transform*>& siblings();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
