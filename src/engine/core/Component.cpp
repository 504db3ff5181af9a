/*
 * Passes a component's requests on to the scene of its GameObject: enable changes go to
 * Scene::Enable and Disable, tasks to the scene's scheduler with the component as their owner. The
 * destructor uses that owner to stop the component's tasks.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

Component::~Component() {
    if (gameObject_) gameObject_->scene().tasks().StopOwner(this);
}

Transform& Component::transform() const { return gameObject_->transform(); }

Scene& Component::scene() const { return gameObject_->scene(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so a component that has not had Awake only remembers it;
    // GameObject::Attach reads it after Awake.
    if (!gameObject_ || !IsAlive() || !gameObject_->activeInHierarchy() || !awoken_) return;
    if (enabled) {
        scene().Enable(*this);
    } else {
        scene().Disable(*this, false);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && IsAlive() && gameObject_->activeInHierarchy();
}

TaskId Component::StartTask(Task task) {
    if (!gameObject_ || !IsAlive() || !gameObject_->activeInHierarchy()) {
        Log::Error("Task not started: '{}' is inactive or destroyed", gameObject_ ? gameObject_->name : std::string());
        return 0;
    }
    return scene().tasks().Start(std::move(task), this);
}

void Component::StopTask(TaskId id) {
    if (gameObject_) scene().tasks().Stop(id);
}

void Component::StopAllTasks() {
    if (gameObject_) scene().tasks().StopOwner(this);
}

}  // namespace engine
