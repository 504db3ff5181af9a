#include "charmodel/Model.h"

namespace charmodel {
void Model::Setup(std::vector<ModelParameter> parameters, std::vector<Deformer> deformers,
                  std::vector<Drawable> drawables) {
    parameters_ = std::move(parameters);
    deformers_ = std::move(deformers);
    drawables_ = std::move(drawables);
}
int Model::ParameterIndex(std::string_view id) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].id == id) return static_cast<int>(i);
    return -1;
}
int Model::DrawableIndex(std::string_view id) const {
    for (std::size_t i = 0; i < drawables_.size(); ++i)
        if (drawables_[i].id == id) return static_cast<int>(i);
    return -1;
}
int Model::DeformerIndex(std::string_view id) const {
    for (std::size_t i = 0; i < deformers_.size(); ++i)
        if (deformers_[i].id == id) return static_cast<int>(i);
    return -1;
}
void Model::Evaluate() {}
std::span<const engine::Vector2> Model::EvaluatedVertices(int drawable) const {
    (void)drawable;
    return {};
}
float Model::EvaluatedOpacity(int drawable) const {
    (void)drawable;
    return 1;
}
}  // namespace charmodel
