#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace app {

// One row of the profile window: a caption and the line's editable text.
class UI_ArchiveItem : public engine::Component {
public:
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::InputField> InputText;

    void UpdateItem(const std::string& title, const std::string& content);
    void UpdateContent(const std::string& content);
    std::string CollectContent() const;
    void Clear();
};

}  // namespace app
