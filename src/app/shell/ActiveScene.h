#pragma once

namespace engine {
class Scene;
}

namespace app {

// The one scene the app runs. Managers reached through SingletonMono search
// and extend it; whoever builds the scene (the app, a scene test) sets it.
class ActiveScene {
public:
    // Throws std::logic_error when no scene is set.
    static engine::Scene& Get();
    static engine::Scene* TryGet() { return scene_; }
    // Not owned; null clears it.
    static void Set(engine::Scene* scene) { scene_ = scene; }

private:
    static inline engine::Scene* scene_ = nullptr;
};

}  // namespace app
