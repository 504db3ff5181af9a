/*
 * Owns the game objects and runs their components' callbacks through activation, start, the
 * per-frame passes, pause and destruction. A destroyed object is marked dead, disabled, given
 * OnDestroy, detached and freed, either at once or when RunDeferredDestroy empties the queues.
 * Callbacks can change the scene while it is being iterated, so passes run inside Walk, which
 * counts nesting in walking_. Until the outermost walk ends, freed objects are only set aside and
 * emptied update slots stay as null.
 */
#include "engine/core/Scene.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// The demangled buffer comes from malloc and so goes back through std::free; if demangling fails,
// the mangled name is used.
std::string TypeName(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    if (name.starts_with("engine::")) name.erase(0, 8);
    return name;
}

// Indexed by the integer value of Stage, so the names must stay in the order of that enum.
const char* StageName(int stage) {
    static const char* const names[] = {"Awake",       "Start",     "Update",    "LateUpdate",        "FixedUpdate",
                                        "OnEnable",    "OnDisable", "OnDestroy", "OnApplicationPause"};
    return names[stage];
}

void LogFailure(const Component& component, const char* where, const char* what) {
    Log::Error("Exception in {} of {} on '{}': {}", where, TypeName(component), component.gameObject().name, what);
}

}  // namespace

Scene::Scene() {
    // The owner arrives as an untyped pointer, and the cast back holds only if it was handed over
    // as a Component pointer.
    tasks_.SetErrorHandler([](const void* owner, std::exception_ptr error) {
        const auto& component = *static_cast<const Component*>(owner);
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            LogFailure(component, "a task", e.what());
        } catch (...) {
            LogFailure(component, "a task", "unknown exception");
        }
    });
}

Scene::~Scene() {
    // Raised by hand so that anything a callback frees goes to the freed lists and stays valid
    // during these loops.
    ++walking_;
    // Indexes: the callbacks may still create objects.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (!objects_[i]->transform().parent()) DisableTree(*objects_[i]);
    }
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (!objects_[i]->transform().parent()) DestroyCallbacks(*objects_[i]);
    }
    for (std::size_t i = 0; i < objects_.size(); ++i) MarkDestroyed(*objects_[i]);
    --walking_;
    // Transforms point at each other: drop the links before freeing in any order.
    for (const auto& object : objects_) {
        object->transform().parent_ = nullptr;
        object->transform().children_.clear();
    }
    objects_.clear();
    freedObjects_.clear();
    freedComponents_.clear();
}

// An exception ends only the failing callback: it is logged and the pass goes on with the next
// component. paused matters for OnApplicationPause alone.
void Scene::Call(Component& component, Stage stage, bool paused) {
    try {
        switch (stage) {
            case Stage::Awake: component.Awake(); break;
            case Stage::Start: component.Start(); break;
            case Stage::Update: component.Update(); break;
            case Stage::LateUpdate: component.LateUpdate(); break;
            case Stage::FixedUpdate: component.FixedUpdate(); break;
            case Stage::OnEnable: component.OnEnable(); break;
            case Stage::OnDisable: component.OnDisable(); break;
            case Stage::OnDestroy: component.OnDestroy(); break;
            case Stage::OnApplicationPause: component.OnApplicationPause(paused); break;
        }
    } catch (const std::exception& e) {
        LogFailure(component, StageName(static_cast<int>(stage)), e.what());
    } catch (...) {
        LogFailure(component, StageName(static_cast<int>(stage)), "unknown exception");
    }
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent, TransformKind kind) {
    if (parent && &parent->scene() != this) throw std::logic_error("a parent must belong to the same scene");
    std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name), kind));
    GameObject& object = *owned;
    objects_.push_back(std::move(owned));
    Transform& transform = object.transform();
    if (parent) {
        transform.parent_ = parent;
        parent->children_.push_back(&transform);
        object.activeInHierarchy_ = parent->gameObject().activeInHierarchy();
        // A child made under an object already on its way out goes with it.
        if (!parent->gameObject().IsAlive()) MarkDestroyed(object);
    } else {
        roots_.push_back(&transform);
    }
    return object;
}

// slot_ remembers the component's index so that Unlist can clear its entry without a search. The
// component also waits in pendingStart_ until RunStart finds it active and enabled.
void Scene::Register(Component& component) {
    component.slot_ = updateList_.size();
    component.inUpdateList_ = true;
    updateList_.push_back(&component);
    pendingStart_.push_back(&component);
}

// Entries are set to null and not erased, because a pass may be iterating by index and erasing
// would shift the components after it.
void Scene::Unlist(Component& component) {
    if (component.inUpdateList_) {
        updateList_[component.slot_] = nullptr;
        component.inUpdateList_ = false;
        updateListHasGaps_ = true;
    }
    if (!component.started_) std::replace(pendingStart_.begin(), pendingStart_.end(), &component, static_cast<Component*>(nullptr));
}

// Closes the gaps once no walk is running. With entry 1 null, the component in slot 2 moves to
// slot 1; without the new slot_ a later Unlist would clear the wrong entry.
void Scene::CompactUpdateList() {
    if (!updateListHasGaps_ || walking_ > 0) return;
    std::erase(updateList_, nullptr);
    for (std::size_t i = 0; i < updateList_.size(); ++i) updateList_[i]->slot_ = i;
    updateListHasGaps_ = false;
}

// Brings walking_ down again even when function throws, since a count left too high would hold
// back freeing and compaction for good.
template <typename Function>
void Scene::Walk(Function&& function) {
    ++walking_;
    try {
        function();
    } catch (...) {
        EndWalk();
        throw;
    }
    EndWalk();
}

void Scene::EndWalk() {
    // An inner walk stops here, as an outer one may still hold references to what was freed.
    if (--walking_ > 0) return;
    freedComponents_.clear();
    freedObjects_.clear();
    CompactUpdateList();
}

// enableCalled_ keeps OnEnable and OnDisable paired. It is set before the call, so enabling again
// from inside OnEnable does not run it twice.
void Scene::Enable(Component& component) {
    if (component.enableCalled_) return;
    component.enableCalled_ = true;
    Call(component, Stage::OnEnable);
}

void Scene::Disable(Component& component, bool stopTasks) {
    if (component.enableCalled_) {
        component.enableCalled_ = false;
        Call(component, Stage::OnDisable);
    }
    if (stopTasks) tasks_.StopOwner(&component);
}

void Scene::RefreshActivation(GameObject& object, bool parentActive) {
    const bool active = parentActive && object.activeSelf_;
    // Children depend on this object only through its resulting state, so with no change the whole
    // subtree is skipped.
    if (active == object.activeInHierarchy_) return;
    // Stored before the callbacks run, so they see the new state and may switch it back.
    object.activeInHierarchy_ = active;
    Walk([&] {
        // Indexes, not iterators: the callbacks may add components and children.
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            Component& component = *object.components_[i];
            if (active) {
                // An earlier callback in this loop may have destroyed the component or deactivated
                // the object, so both are checked again each time.
                if (!component.IsAlive() || !object.activeInHierarchy_) continue;
                if (!component.awoken_) {
                    component.awoken_ = true;
                    Call(component, Stage::Awake);
                }
                if (component.enabled_ && component.IsAlive() && object.activeInHierarchy_) Enable(component);
            } else {
                Disable(component, true);
            }
        }
        Transform& transform = object.transform();
        for (std::size_t i = 0; i < transform.children_.size(); ++i) {
            // Passes on the stored state and not active, since a callback may have changed it in
            // between.
            RefreshActivation(transform.children_[i]->gameObject(), object.activeInHierarchy_);
        }
    });
}

void Scene::RunStart() {
    Walk([&] {
        const std::size_t count = pendingStart_.size();
        startScratch_.clear();
        for (std::size_t i = 0; i < count; ++i) {
            Component* component = pendingStart_[i];
            if (!component) continue;
            if (!component->isActiveAndEnabled()) {
                startScratch_.push_back(component);
                continue;
            }
            // Set before the call, so a Start that throws is not tried again and the component
            // still gets its updates.
            component->started_ = true;
            Call(*component, Stage::Start);
        }
        // Components added by the Start calls wait for the next frame.
        for (std::size_t i = count; i < pendingStart_.size(); ++i) {
            if (pendingStart_[i]) startScratch_.push_back(pendingStart_[i]);
        }
        pendingStart_.swap(startScratch_);
    });
}

void Scene::RunUpdate() {
    Walk([&] {
        // The count is fixed first, so components added by an Update wait for the next pass.
        // started_ keeps Update from running before Start.
        const std::size_t count = updateList_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* component = updateList_[i];
            if (component && component->started_ && component->isActiveAndEnabled()) Call(*component, Stage::Update);
        }
    });
}

void Scene::RunLateUpdate() {
    Walk([&] {
        const std::size_t count = updateList_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* component = updateList_[i];
            if (component && component->started_ && component->isActiveAndEnabled()) Call(*component, Stage::LateUpdate);
        }
    });
}

void Scene::RunFixedUpdate() {
    Walk([&] {
        const std::size_t count = updateList_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* component = updateList_[i];
            if (component && component->started_ && component->isActiveAndEnabled()) Call(*component, Stage::FixedUpdate);
        }
    });
}

void Scene::BroadcastPause(bool paused) {
    Walk([&] {
        const std::size_t count = updateList_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* component = updateList_[i];
            // started_ is not asked for here, so a component can hear of a pause before its Start.
            if (component && component->isActiveAndEnabled()) Call(*component, Stage::OnApplicationPause, paused);
        }
    });
}

// Makes each Ref to the object, its components and its descendants read as null at once and stops
// their tasks. The callbacks are left to DisableTree and DestroyCallbacks.
void Scene::MarkDestroyed(GameObject& object) {
    object.Object::MarkDestroyed();
    for (const auto& component : object.components_) {
        component->Object::MarkDestroyed();
        tasks_.StopOwner(component.get());
    }
    for (Transform* child : object.transform().children_) MarkDestroyed(child->gameObject());
}

// Only the top object is queued: its descendants are marked here and freed with it. A second call
// finds the object no longer alive, which keeps it from being queued twice.
void Scene::Destroy(GameObject& object) {
    if (!object.IsAlive()) return;
    MarkDestroyed(object);
    object.destroyPending_ = true;
    pendingDestroyObjects_.push_back(&object);
}

void Scene::Destroy(Component& component) {
    if (!component.IsAlive()) return;
    if (&component == &component.gameObject().transform()) {
        Log::Error("The Transform of '{}' cannot be destroyed; destroy the GameObject instead", component.gameObject().name);
        return;
    }
    component.Object::MarkDestroyed();
    tasks_.StopOwner(&component);
    component.destroyPending_ = true;
    pendingDestroyComponents_.push_back(&component);
}

void Scene::DisableTree(GameObject& object) {
    if (object.activeInHierarchy_) {
        for (std::size_t i = 0; i < object.components_.size(); ++i) Disable(*object.components_[i], true);
    }
    object.activeInHierarchy_ = false;
    Transform& transform = object.transform();
    for (std::size_t i = 0; i < transform.children_.size(); ++i) DisableTree(transform.children_[i]->gameObject());
}

void Scene::DestroyCallbacks(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        tasks_.StopOwner(&component);
        // A component that was never awoken gets no OnDestroy. The flag is cleared before the
        // call, so destroying the same object again from a callback does not repeat it.
        if (component.awoken_) {
            component.awoken_ = false;  // once only
            Call(component, Stage::OnDestroy);
        }
    }
    Transform& transform = object.transform();
    for (std::size_t i = 0; i < transform.children_.size(); ++i) DestroyCallbacks(transform.children_[i]->gameObject());
}

void Scene::Detach(GameObject& object) {
    Transform& transform = object.transform();
    std::erase(transform.siblings(), &transform);
    transform.parent_ = nullptr;
}

void Scene::Free(GameObject& object) {
    Transform& transform = object.transform();
    // Descendants are freed first, each taken out of the list before the recursion so that the
    // loop comes to an end.
    while (!transform.children_.empty()) {
        GameObject& child = transform.children_.back()->gameObject();
        transform.children_.pop_back();
        child.transform().parent_ = nullptr;
        Free(child);
    }
    for (const auto& component : object.components_) {
        Unlist(*component);
        if (component->destroyPending_) std::erase(pendingDestroyComponents_, component.get());
    }
    // Also takes the object off the queue RunDeferredDestroy is emptying. Without this its loop
    // would meet the same entry again and follow a pointer to a freed object.
    if (object.destroyPending_) std::erase(pendingDestroyObjects_, &object);
    auto at = std::find_if(objects_.begin(), objects_.end(), [&object](const auto& owned) { return owned.get() == &object; });
    // Nothing is found when a callback has already destroyed this object with DestroyImmediate
    // during the earlier steps.
    if (at == objects_.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*at);
    objects_.erase(at);
    if (walking_ > 0) freedObjects_.push_back(std::move(owned));
}

void Scene::DestroyImmediate(GameObject& object) {
    // The walk keeps object valid through all the steps, and beyond them if the call came from one
    // of its own callbacks. Marking goes first, so OnDisable and OnDestroy already see it as dead.
    Walk([&] {
        MarkDestroyed(object);
        DisableTree(object);
        DestroyCallbacks(object);
        Detach(object);
        Free(object);
    });
}

// Last steps for a single component, shared by immediate and deferred destruction, which both mark
// it destroyed beforehand.
void Scene::FinishComponent(Component& component) {
    Disable(component, true);
    if (component.awoken_) {
        component.awoken_ = false;
        Call(component, Stage::OnDestroy);
    }
    Unlist(component);
    if (component.destroyPending_) std::erase(pendingDestroyComponents_, &component);
    auto& owned = component.gameObject().components_;
    auto at = std::find_if(owned.begin(), owned.end(), [&component](const auto& c) { return c.get() == &component; });
    if (at == owned.end()) return;
    std::unique_ptr<Component> removed = std::move(*at);
    owned.erase(at);
    if (walking_ > 0) freedComponents_.push_back(std::move(removed));
}

void Scene::DestroyImmediate(Component& component) {
    if (&component == &component.gameObject().transform()) {
        Log::Error("The Transform of '{}' cannot be destroyed; destroy the GameObject instead", component.gameObject().name);
        return;
    }
    Walk([&] {
        component.Object::MarkDestroyed();
        FinishComponent(component);
    });
}

void Scene::RunDeferredDestroy() {
    Walk([&] {
        // Each step may queue more (OnDestroy destroying others): take from the front until empty.
        while (!pendingDestroyComponents_.empty()) FinishComponent(*pendingDestroyComponents_.front());
        while (!pendingDestroyObjects_.empty()) {
            GameObject& object = *pendingDestroyObjects_.front();
            DisableTree(object);
            DestroyCallbacks(object);
            Detach(object);
            Free(object);
        }
    });
}

// Each name is looked for among all descendants of the previous match, not only its direct
// children, so "Hud/Icon" also finds Hud/Panel/Icon. Empty parts are dropped, which makes
// "/Hud//Icon" the same path. Inactive objects are found too, and an empty path gives null.
GameObject* Scene::Find(std::string_view path) const {
    std::vector<std::string_view> names;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (!name.empty()) names.push_back(name);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    if (names.empty()) return nullptr;

    // Depth-first over the descendants of nodes, matching names[index] and on.
    struct Search {
        const std::vector<std::string_view>& names;
        GameObject* Below(const std::vector<Transform*>& nodes, std::size_t index) const {
            for (Transform* node : nodes) {
                GameObject& object = node->gameObject();
                // A destroyed object hides its whole subtree from the search.
                if (!object.IsAlive()) continue;
                if (object.name == names[index]) {
                    if (index + 1 == names.size()) return &object;
                    if (GameObject* found = Below(node->children(), index + 1)) return found;
                }
                // Tries the same name deeper down as well, for when this node does not match or
                // its match led nowhere.
                if (GameObject* found = Below(node->children(), index)) return found;
            }
            return nullptr;
        }
    };
    return Search{names}.Below(roots_, 0);
}

}  // namespace engine
