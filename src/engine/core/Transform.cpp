/*
 * Works out world placement on demand by walking up the parent links; no result is stored, so a
 * write to a local field shows in the next query. Points and vectors go through composed matrices,
 * while world rotation is a plain sum and world scale a per-axis product along the same chain. A
 * transform's parent link and its entry in the matching sibling list have to change together,
 * because the list is looked up through the link.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

// 2D affine placement plus an independent z: (x, y) -> (a x + c y + tx, b x + d y + ty), z -> sz z + tz.
struct Transform::Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    float sz = 1, tz = 0;

    Vector3 Point(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
    Vector3 Vector(Vector3 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y, sz * v.z}; }

    // Applies local first and this second, so a parent's matrix goes on the left. With a = 2 and
    // tx = 10 here, a local tx of 3 becomes 2 * 3 + 10 = 16.
    Affine Then(const Affine& local) const {
        Affine m;
        m.a = a * local.a + c * local.b;
        m.b = b * local.a + d * local.b;
        m.c = a * local.c + c * local.d;
        m.d = b * local.c + d * local.d;
        m.tx = a * local.tx + c * local.ty + tx;
        m.ty = b * local.tx + d * local.ty + ty;
        m.sz = sz * local.sz;
        m.tz = sz * local.tz + tz;
        return m;
    }

    // A collapsed axis (scale 0) maps everything onto the origin of that axis.
    Affine Inverse() const {
        Affine m;
        const float det = a * d - b * c;
        // A zero x or y scale makes det 0; the zeroed terms avoid dividing by it.
        if (det == 0) {
            m.a = m.b = m.c = m.d = 0;
        } else {
            m.a = d / det;
            m.b = -b / det;
            m.c = -c / det;
            m.d = a / det;
        }
        // The shift is undone in the inverse's own units: a = 2 and tx = 10 give m.a = 0.5 and
        // m.tx = -5, which takes 16 back to 3.
        m.tx = -(m.a * tx + m.c * ty);
        m.ty = -(m.b * tx + m.d * ty);
        m.sz = sz == 0 ? 0 : 1 / sz;
        m.tz = -tz * m.sz;
        return m;
    }
};

// Scales, then rotates, then shifts. At 90 degrees with an x scale of 2, a is about 0 and b is 2,
// so local x points along the parent's y.
Transform::Affine Transform::LocalMatrix() const {
    const float radians = localRotationZ * Mathf::Deg2Rad;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const Vector3 at = EffectiveLocalPosition();
    Affine m;
    m.a = cosine * localScale.x;
    m.b = sine * localScale.x;
    m.c = -sine * localScale.y;
    m.d = cosine * localScale.y;
    m.tx = at.x;
    m.ty = at.y;
    m.sz = localScale.z;
    m.tz = at.z;
    return m;
}

Transform::Affine Transform::WorldMatrix() const {
    const Affine local = LocalMatrix();
    return parent_ ? parent_->WorldMatrix().Then(local) : local;
}

std::vector<Transform*>& Transform::siblings() {
    return parent_ ? parent_->children_ : scene().roots_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would make the upward walks through parent_ endless.
    if (parent == this || (parent && parent->IsChildOf(*this))) {
        Log::Error("'{}' cannot become a child of itself or of its own descendant", gameObject().name);
        return;
    }
    if (parent && &parent->scene() != &scene()) throw std::logic_error("a parent must belong to the same scene");

    // Read while the old parent is still linked; afterwards the same calls would measure from the
    // new one.
    const Vector3 worldPosition = position();
    const float worldRotation = rotationZ();
    const Vector3 worldScale = lossyScale();
    BeforeParentChange();

    // siblings() follows parent_, so the entry must leave the old list before the link changes and
    // join the new list after it.
    std::erase(siblings(), this);
    parent_ = parent;
    siblings().push_back(this);

    if (worldPositionStays) {
        const Vector3 parentScale = parent ? parent->lossyScale() : Vector3::One();
        // A parent scale of 0 cannot be divided out, so that axis keeps its local value; otherwise
        // world 6 under parent 2 gives 3.
        const auto keep = [](float world, float parentPart, float local) {
            return parentPart == 0 ? local : world / parentPart;
        };
        localScale = {keep(worldScale.x, parentScale.x, localScale.x), keep(worldScale.y, parentScale.y, localScale.y),
                      keep(worldScale.z, parentScale.z, localScale.z)};
        localRotationZ = worldRotation - (parent ? parent->rotationZ() : 0);
        localPosition = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
    }
    AfterParentChange(worldPositionStays);

    GameObject& object = gameObject();
    // A destroyed object still moves in the hierarchy but gets no activation change.
    if (!object.IsAlive()) return;
    scene().RefreshActivation(object, parent ? parent->gameObject().activeInHierarchy() : true);
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) throw std::out_of_range("child index out of range");
    return *children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view name) const {
    const Transform* at = this;
    while (at) {
        const std::size_t slash = name.find('/');
        const std::string_view head = name.substr(0, slash);
        const Transform* next = nullptr;
        // The first living child with the name is final: a dead end deeper down does not send the
        // search back to a namesake.
        for (Transform* child : at->children_) {
            if (child->gameObject().IsAlive() && child->gameObject().name == head) {
                next = child;
                break;
            }
        }
        if (!next || slash == std::string_view::npos) return const_cast<Transform*>(next);
        name = name.substr(slash + 1);
        at = next;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    const auto& list = const_cast<Transform*>(this)->siblings();
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = siblings();
    std::erase(list, this);
    // The index counts places after removal: moving A in A, B, C to 1 gives B, A, C, and too large
    // a value lands at the end.
    const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(siblings().size())); }

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// The walk starts at this transform, so it also counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* at = this; at; at = at->parent_) {
        if (at == &ancestor) return true;
    }
    return false;
}

Vector3 Transform::position() const { return WorldMatrix().Point(Vector3::Zero()); }

void Transform::SetPosition(Vector3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float Transform::rotationZ() const {
    float total = 0;
    for (const Transform* at = this; at; at = at->parent_) total += at->localRotationZ;
    return total;
}

void Transform::SetRotationZ(float worldDegrees) {
    localRotationZ = worldDegrees - (parent_ ? parent_->rotationZ() : 0);
}

Vector3 Transform::lossyScale() const {
    Vector3 scale = Vector3::One();
    for (const Transform* at = this; at; at = at->parent_) scale = Vector3::Scale(scale, at->localScale);
    return scale;
}

Vector3 Transform::TransformPoint(Vector3 local) const { return WorldMatrix().Point(local); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const { return WorldMatrix().Inverse().Point(world); }

Vector3 Transform::TransformVector(Vector3 local) const { return WorldMatrix().Vector(local); }

Vector3 Transform::InverseTransformVector(Vector3 world) const { return WorldMatrix().Inverse().Vector(world); }

void Transform::TakePlaceOf(Transform& old) {
    localPosition = old.localPosition;
    localScale = old.localScale;
    localRotationZ = old.localRotationZ;
    // parent_ must be copied before siblings() runs, so that the list found is the one holding
    // old; replacing in place keeps the sibling order.
    parent_ = old.parent_;
    children_ = std::move(old.children_);
    for (Transform* child : children_) child->parent_ = this;
    std::replace(siblings().begin(), siblings().end(), &old, this);
    old.parent_ = nullptr;
}

}  // namespace engine
