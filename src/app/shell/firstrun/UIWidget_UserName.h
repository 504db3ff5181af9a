#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace app {

// Shows the owner name wherever the layout puts it, and follows every recorded name.
class UIWidget_UserName : public engine::Component {
public:
    // Either may be absent.
    engine::Ref<engine::Text> NameText;
    engine::Ref<engine::InputField> InputField;

    void Start() override;
    void OnNameModifier(const std::string& name);
};

}  // namespace app
