#pragma once

#include "app/scene/AppServices.h"

namespace engine {
class Engine;
}

namespace app {

// The app's one scene, built in code on a portrait canvas of 720 x 1560 units scaled to the
// screen's width. Objects are named after the fields that refer to them ("UIManager",
// "RootCanvas", "UICam", "MainCanvas", "UIMobileHome", "UITipWindow", ...). The shell object
// becomes active last, once every reference is set, and runs the start-up sequence then.
class AppScene {
public:
    // Throws std::invalid_argument without a preference store.
    static void Build(engine::Engine& engine, const AppServices& services);
};

}  // namespace app
