#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/media/Texture2D.h"

namespace charmodel {

// How one drawable is painted: its texture tinted by color. Starts with the
// model file's colour for the drawable.
class DrawableRenderer {
public:
    engine::Color color{1, 1, 1, 1};
    // Null: the drawable is not drawn.
    std::shared_ptr<engine::Texture2D> mainTexture;
};

}  // namespace charmodel
