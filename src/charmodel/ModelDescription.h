#pragma once

#include <string>
#include <vector>

#include "charmodel/Deformer.h"
#include "charmodel/Drawable.h"
#include "charmodel/HitShape.h"
#include "charmodel/LookAtSettings.h"
#include "charmodel/ModelParameter.h"
#include "charmodel/Motion.h"
#include "charmodel/PhysicsChain.h"
#include "engine/core/Math.h"

namespace charmodel {

// Everything a model file describes, with ids resolved to indices.
struct ModelDescription {
    int version = 1;
    engine::Vector2 canvasSize{1, 1};  // world units
    float pixelsPerUnit = 100;
    std::vector<ModelParameter> parameters;
    std::vector<Deformer> deformers;  // parents first
    std::vector<Drawable> drawables;
    std::vector<PhysicsChain> physics;
    LookAtSettings lookAt;
    std::vector<Motion> motions;
    std::string initialState;
    std::vector<HitShape> hitShapes;
};

}  // namespace charmodel
