#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace charmodel {

// One textured part of the model as described by the model file. Vertex
// positions are in model units (y up, origin at the model's root).
struct Drawable {
    std::string id;
    std::string texturePath;  // absolute, resolved against the model file's folder
    int drawOrder = 0;
    int parentDeformer = -1;  // index into the model's deformers, -1 = the root
    engine::Color color{1, 1, 1, 1};
    float opacity = 1;
    std::vector<engine::Vector2> vertices;
    std::vector<engine::Vector2> uvs;  // 0..1, origin at the texture's top-left
    std::vector<int> triangles;        // three indices per triangle
};

}  // namespace charmodel
