#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TransformKind.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {

class Engine;

// Owns every GameObject and runs the lifecycle stages for the frame loop.
// Objects and components added while a stage walks its list join from the
// next stage; destroyed ones get no further calls. Destroy takes effect at
// the end of the frame, DestroyImmediate at once.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr,
                                 TransformKind kind = TransformKind::Plain);

    // The object (with its children) or component reads as destroyed at once;
    // OnDisable and OnDestroy run and memory is freed at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);

    // In creation order; inactive objects only when asked.
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // "A/B/C": each name matches an object at any depth below the previous
    // match (the first at any depth from the roots); the first match in
    // depth-first order wins. Inactive objects are found too.
    GameObject* Find(std::string_view path) const;

    const std::vector<Transform*>& roots() const { return roots_; }
    TaskScheduler& tasks() { return tasks_; }

private:
    friend class Engine;
    friend class GameObject;
    friend class Component;
    friend class Transform;

    enum class Stage { Awake, Start, Update, LateUpdate, FixedUpdate, OnEnable, OnDisable, OnDestroy, OnApplicationPause };

    // Lifecycle calls with the exception caught and logged.
    static void Call(Component& component, Stage stage, bool paused = false);

    // Frame loop stages.
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void RunFixedUpdate();
    void BroadcastPause(bool paused);
    void RunDeferredDestroy();

    // Book-keeping used by GameObject, Component and Transform.
    void Register(Component& component);
    void RefreshActivation(GameObject& object, bool parentActive);
    void Enable(Component& component);
    // Deactivation also ends the component's tasks; disabling alone does not.
    void Disable(Component& component, bool stopTasks);
    void MarkDestroyed(GameObject& object);
    void DisableTree(GameObject& object);
    void DestroyCallbacks(GameObject& object);
    void Detach(GameObject& object);
    void Free(GameObject& object);
    void FinishComponent(Component& component);
    void Unlist(Component& component);
    void CompactUpdateList();
    template <typename Function>
    void Walk(Function&& function);
    void EndWalk();

    template <typename T>
    static T* Match(const GameObject& object, bool includeInactive);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> updateList_;  // nulls where entries left mid-walk
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startScratch_;
    std::vector<GameObject*> pendingDestroyObjects_;
    std::vector<Component*> pendingDestroyComponents_;
    // Freed once no walk is in progress, so a walk never touches freed memory.
    std::vector<std::unique_ptr<GameObject>> freedObjects_;
    std::vector<std::unique_ptr<Component>> freedComponents_;
    int walking_ = 0;
    bool updateListHasGaps_ = false;
    TaskScheduler tasks_;
};

template <typename T>
T* Scene::Match(const GameObject& object, bool includeInactive) {
    if (!object.IsAlive() || (!includeInactive && !object.activeInHierarchy())) return nullptr;
    return object.GetComponent<T>();
}

template <typename T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (const auto& object : objects_) {
        if (T* found = Match<T>(*object, includeInactive)) return found;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
        if (!object->IsAlive() || (!includeInactive && !object->activeInHierarchy())) continue;
        for (T* match : object->template GetComponents<T>()) found.push_back(match);
    }
    return found;
}

// Unity-style shorthands that reach the object's scene.
inline void Destroy(GameObject& object) { object.scene().Destroy(object); }
inline void Destroy(Component& component) { component.scene().Destroy(component); }
inline void DestroyImmediate(GameObject& object) { object.scene().DestroyImmediate(object); }
inline void DestroyImmediate(Component& component) { component.scene().DestroyImmediate(component); }

}  // namespace engine
