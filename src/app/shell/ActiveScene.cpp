/*
 * Returns the scene set earlier and throws, rather than dereferencing null, when there is none.
 */
#include "app/shell/ActiveScene.h"

#include <stdexcept>

namespace app {

engine::Scene& ActiveScene::Get() {
    if (!scene_) throw std::logic_error("no active scene: the scene must be built before managers are used");
    return *scene_;
}

}  // namespace app
