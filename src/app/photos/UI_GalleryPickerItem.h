#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class RawImage;
}  // namespace engine

namespace app {

// One cell of the picker's grid: the thumbnail, or a placeholder until it arrives.
class UI_GalleryPickerItem : public engine::Component {
public:
    engine::Ref<engine::Button> BtnPick;
    engine::Ref<engine::RawImage> Thumbnail;
    std::string FilePath;
};

}  // namespace app
