#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

// A behaviour attached to a GameObject. The scene calls the lifecycle hooks;
// while its object is inactive in the hierarchy a component gets no calls.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    // When added to an active object, or when its object first becomes active.
    virtual void Awake() {}
    // Once, before the first Update, in the frame after the component was added.
    virtual void Start() {}
    virtual void Update() {}
    // After every Update of the frame (and the task stage).
    virtual void LateUpdate() {}
    // At each fixed step (Time::fixedDeltaTime()).
    virtual void FixedUpdate() {}
    // After Awake and on every re-activation or re-enabling.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // When destroyed, after OnDisable; only for components that had Awake.
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    // Calls OnDisable/OnEnable when the object is active in the hierarchy.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Runs the task up to its first wait; it then advances at the frame loop's
    // task stages until it ends, this component is destroyed or its object is
    // deactivated. Refused (logged) while the object is inactive.
    TaskId StartTask(Task task);
    void StopTask(TaskId id);
    void StopAllTasks();

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

private:
    friend class GameObject;
    friend class Scene;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool started_ = false;
    bool destroyPending_ = false;
    std::size_t slot_ = 0;  // index in the scene's update list
    bool inUpdateList_ = false;
};

}  // namespace engine

#include "engine/core/GameObject.h"
