#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/Component.h"

namespace app {

// What every scene-object manager shares, whatever its type.
class SingletonMonoBase : public engine::Component {
public:
    // Set on a manager the accessor created while the app runs; there is one
    // scene, so nothing acts on it yet.
    bool survivesSceneChange = false;

    virtual void Unload();

    // "app::UIManager" -> "UIManager": the name a created manager's object gets.
    static std::string UnqualifiedTypeName(const std::type_info& type);

protected:
    virtual void OnUnload();
};

}  // namespace app
