#pragma once

#include "app/shell/ActiveScene.h"
#include "app/shell/SingletonMonoBase.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace app {

// A manager living on a scene object, reached through Instance(). It
// registers nothing when created: it becomes the instance on first access.
template <typename T>
class SingletonMono : public SingletonMonoBase {
public:
    static inline engine::Ref<T> ins;

    // The live instance; else the scene's T (inactive objects included);
    // else a new object named after T carrying a new T.
    static T& Instance() {
        if (ins) return *ins;
        engine::Scene& scene = ActiveScene::Get();
        if (T* found = scene.FindObjectOfType<T>(true)) {
            ins = found;
            return *found;
        }
        engine::GameObject& object = scene.CreateGameObject(UnqualifiedTypeName(typeid(T)));
        T& created = object.AddComponent<T>();
        if (engine::Application::isPlaying()) created.survivesSceneChange = true;
        ins = &created;
        return created;
    }
};

}  // namespace app
