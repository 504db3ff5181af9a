#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "charmodel/Deformer.h"
#include "charmodel/Drawable.h"
#include "charmodel/ModelParameter.h"
#include "engine/core/Component.h"

namespace charmodel {

// The model's parameters, deformers and drawables, on the model's root object.
// Evaluate() turns the current parameter values into drawable vertex positions
// (model units, y up, origin at the root) and opacities, into buffers sized
// once by Setup, so a frame allocates nothing.
class Model : public engine::Component {
public:
    // Deformers must come parents first (the loader sorts them); indices in
    // drawables and deformers refer to these vectors.
    void Setup(std::vector<ModelParameter> parameters, std::vector<Deformer> deformers,
               std::vector<Drawable> drawables);

    std::vector<ModelParameter>& parameters() { return parameters_; }
    const std::vector<ModelParameter>& parameters() const { return parameters_; }
    int ParameterIndex(std::string_view id) const;  // -1 if none

    const std::vector<Drawable>& drawables() const { return drawables_; }
    int DrawableIndex(std::string_view id) const;  // -1 if none

    const std::vector<Deformer>& deformers() const { return deformers_; }
    int DeformerIndex(std::string_view id) const;  // -1 if none

    // Cheap when no parameter changed since the last call.
    void Evaluate();

    // Results of the last Evaluate, by drawable index.
    std::span<const engine::Vector2> EvaluatedVertices(int drawable) const;
    // The drawable's own opacity times its deformers' opacities.
    float EvaluatedOpacity(int drawable) const;
    // Drawable indices back to front (draw order, then index).
    const std::vector<int>& drawOrder() const { return drawOrder_; }
    // Grows by one every time Evaluate actually recomputed.
    unsigned long evaluationCount() const { return evaluationCount_; }

private:
    struct DeformerState {
        std::vector<float> form;  // the blended form
        float cosine = 1;
        float sine = 0;
        float opacity = 1;  // own times the parents'
    };

    void EvaluateDeformer(int index);
    void BlendForm(const Deformer& deformer, std::vector<float>& out) const;
    engine::Vector2 ApplyDeformer(int index, engine::Vector2 point) const;
    engine::Vector2 Warp(const Deformer& deformer, const std::vector<float>& form, engine::Vector2 point) const;
    bool ParametersChanged() const;

    std::vector<ModelParameter> parameters_;
    std::vector<Deformer> deformers_;
    std::vector<Drawable> drawables_;
    std::vector<DeformerState> deformerStates_;
    std::vector<std::vector<engine::Vector2>> evaluatedVertices_;
    std::vector<float> evaluatedOpacity_;
    std::vector<int> drawOrder_;
    std::vector<float> evaluatedValues_;  // parameter values of the last evaluation
    bool evaluated_ = false;
    unsigned long evaluationCount_ = 0;
};

}  // namespace charmodel
