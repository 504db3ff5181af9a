/*
 * Computes the deformed vertices and opacity of the drawables from the parameter values. Setup
 * must come first: it takes over the three lists and sizes the buffers that Evaluate later fills
 * in place. Evaluate blends each deformer's key forms into its state, then carries every rest
 * vertex through the drawable's chain of deformers up to the root. It remembers the parameter
 * values it used and returns early while they stay the same.
 */
#include "charmodel/Model.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace charmodel {

namespace {

// Where a value falls among ascending keys: the two neighbours and the blend between them.
struct KeySpan {
    int lower = 0;
    int upper = 0;
    float t = 0;
};

// Clamps to the end keys outside the range and returns one index twice with t 0, so no form beyond
// the ends is read. Inside, upper_bound gives the first key above the value: for keys -30, 0, 30
// and value 15 that is index 2, so lower is 1 and t is 15 / 30 = 0.5. Keys must ascend, which
// keeps the divisor above zero.
KeySpan FindSpan(const std::vector<float>& keys, float value) {
    const int last = static_cast<int>(keys.size()) - 1;
    if (last <= 0 || value <= keys.front()) return {0, 0, 0};
    if (value >= keys.back()) return {last, last, 0};
    const auto upper = std::upper_bound(keys.begin(), keys.end(), value);
    const int high = static_cast<int>(upper - keys.begin());
    const int low = high - 1;
    return {low, high, (value - keys[low]) / (keys[high] - keys[low])};
}

}  // namespace

void Model::Setup(std::vector<ModelParameter> parameters, std::vector<Deformer> deformers,
                  std::vector<Drawable> drawables) {
    // Checked before the members are touched, so a throw leaves the model as it was. A deformer
    // naming itself as parent is refused too; a negative parent means the root.
    for (std::size_t i = 0; i < deformers.size(); ++i) {
        if (deformers[i].parent >= static_cast<int>(i)) throw std::invalid_argument("deformers must list parents first");
    }
    parameters_ = std::move(parameters);
    deformers_ = std::move(deformers);
    drawables_ = std::move(drawables);

    deformerStates_.assign(deformers_.size(), DeformerState{});
    for (std::size_t i = 0; i < deformers_.size(); ++i)
        deformerStates_[i].form.assign(static_cast<std::size_t>(deformers_[i].formSize()), 0.0f);
    evaluatedVertices_.assign(drawables_.size(), {});
    // Gives each buffer its final size, which Evaluate relies on when it writes by index, and
    // shows the rest pose until then.
    for (std::size_t i = 0; i < drawables_.size(); ++i) evaluatedVertices_[i] = drawables_[i].vertices;
    evaluatedOpacity_.assign(drawables_.size(), 1.0f);
    drawOrder_.resize(drawables_.size());
    std::iota(drawOrder_.begin(), drawOrder_.end(), 0);
    // Stability keeps equal draw orders in index order: orders 5, 0, 5 give the indices 1, 0, 2.
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                     [this](int a, int b) { return drawables_[a].drawOrder < drawables_[b].drawOrder; });
    evaluatedValues_.assign(parameters_.size(), 0.0f);
    // Forces the next Evaluate to compute, even if the parameters happen to equal the zeros just
    // stored.
    evaluated_ = false;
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

// Compares by index, so parameters_ must keep the length it had in Setup.
bool Model::ParametersChanged() const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].value != evaluatedValues_[i]) return true;
    return false;
}

void Model::Evaluate() {
    if (evaluated_ && !ParametersChanged()) return;
    // Ascending index order means a parent's opacity is ready before its children multiply by it.
    for (std::size_t i = 0; i < deformers_.size(); ++i) EvaluateDeformer(static_cast<int>(i));
    for (std::size_t i = 0; i < drawables_.size(); ++i) {
        const Drawable& drawable = drawables_[i];
        std::vector<engine::Vector2>& out = evaluatedVertices_[i];
        for (std::size_t v = 0; v < drawable.vertices.size(); ++v) {
            engine::Vector2 point = drawable.vertices[v];
            // Walks outward from the drawable's own deformer, so a child works in rest coordinates
            // and its parents then move the result.
            for (int d = drawable.parentDeformer; d >= 0; d = deformers_[d].parent) point = ApplyDeformer(d, point);
            out[v] = point;
        }
        // The state's opacity already holds the product of the whole chain, so no walk is needed
        // here.
        const float inherited = drawable.parentDeformer >= 0 ? deformerStates_[drawable.parentDeformer].opacity : 1.0f;
        evaluatedOpacity_[i] = drawable.opacity * inherited;
    }
    for (std::size_t i = 0; i < parameters_.size(); ++i) evaluatedValues_[i] = parameters_[i].value;
    evaluated_ = true;
    ++evaluationCount_;
}

std::span<const engine::Vector2> Model::EvaluatedVertices(int drawable) const {
    if (drawable < 0 || drawable >= static_cast<int>(evaluatedVertices_.size())) return {};
    return evaluatedVertices_[drawable];
}

float Model::EvaluatedOpacity(int drawable) const {
    if (drawable < 0 || drawable >= static_cast<int>(evaluatedOpacity_.size())) return 0;
    return evaluatedOpacity_[drawable];
}

void Model::EvaluateDeformer(int index) {
    const Deformer& deformer = deformers_[index];
    DeformerState& state = deformerStates_[index];
    BlendForm(deformer, state.form);
    if (deformer.type == DeformerType::Rotate) {
        // Rotation forms are in degrees. Sine and cosine are worked out once here instead of once
        // per vertex.
        const float radians = state.form[0] * engine::Mathf::Deg2Rad;
        state.cosine = std::cos(radians);
        state.sine = std::sin(radians);
    }
    const float own = deformer.type == DeformerType::Opacity ? engine::Mathf::Clamp01(state.form[0]) : 1.0f;
    state.opacity = own * (deformer.parent >= 0 ? deformerStates_[deformer.parent].opacity : 1.0f);
}

void Model::BlendForm(const Deformer& deformer, std::vector<float>& out) const {
    KeySpan first;
    KeySpan second;
    int stride = 1;
    if (!deformer.keyParameters.empty())
        first = FindSpan(deformer.keyValues[0], parameters_[deformer.keyParameters[0]].value);
    if (deformer.keyParameters.size() > 1) {
        second = FindSpan(deformer.keyValues[1], parameters_[deformer.keyParameters[1]].value);
        stride = static_cast<int>(deformer.keyValues[0].size());
    }
    // Picks the four forms around the current values. With 3 keys on the first parameter (stride
    // 3), lower 1 and upper 2 there, and 0 and 1 on the second, these are forms 1, 2, 4 and 5.
    // Without keys every index is 0 and wa is 1, so forms[0] must exist.
    const std::vector<float>& a = deformer.forms[first.lower + second.lower * stride];
    const std::vector<float>& b = deformer.forms[first.upper + second.lower * stride];
    const std::vector<float>& c = deformer.forms[first.lower + second.upper * stride];
    const std::vector<float>& d = deformer.forms[first.upper + second.upper * stride];
    const float wa = (1 - first.t) * (1 - second.t);
    const float wb = first.t * (1 - second.t);
    const float wc = (1 - first.t) * second.t;
    const float wd = first.t * second.t;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = a[i] * wa + b[i] * wb + c[i] * wc + d[i] * wd;
}

engine::Vector2 Model::ApplyDeformer(int index, engine::Vector2 point) const {
    const Deformer& deformer = deformers_[index];
    const DeformerState& state = deformerStates_[index];
    const std::vector<float>& form = state.form;
    switch (deformer.type) {
    case DeformerType::Translate:
        return {point.x + form[0], point.y + form[1]};
    case DeformerType::Rotate: {
        const engine::Vector2 local = point - deformer.pivot;
        return deformer.pivot + engine::Vector2{local.x * state.cosine - local.y * state.sine,
                                                local.x * state.sine + local.y * state.cosine};
    }
    case DeformerType::Scale: {
        const engine::Vector2 local = point - deformer.pivot;
        return deformer.pivot + engine::Vector2{local.x * form[0], local.y * form[1]};
    }
    case DeformerType::Opacity:
        return point;
    case DeformerType::Warp:
        return Warp(deformer, form, point);
    }
    return point;
}

engine::Vector2 Model::Warp(const Deformer& deformer, const std::vector<float>& form, engine::Vector2 point) const {
    const engine::Rect& rect = deformer.warpRect;
    const int columns = deformer.warpColumns;
    const int rows = deformer.warpRows;
    // Position in cells, clamped so that points outside the rectangle take the offset of the
    // nearest edge.
    const float u = engine::Mathf::Clamp((point.x - rect.x) / rect.width * columns, 0, static_cast<float>(columns));
    const float v = engine::Mathf::Clamp((point.y - rect.y) / rect.height * rows, 0, static_cast<float>(rows));
    // On the far edge u equals columns; staying in the last cell with fu 1 keeps column + 1 on the
    // grid.
    const int column = std::min(static_cast<int>(u), columns - 1);
    const int row = std::min(static_cast<int>(v), rows - 1);
    const float fu = u - static_cast<float>(column);
    const float fv = v - static_cast<float>(row);
    const auto offset = [&](int c, int r) {
        // Grid points are stored row by row as x, y pairs: with 2 columns, point (1, 1) starts at
        // 2 * (1 * 3 + 1) = 8.
        const std::size_t at = 2 * static_cast<std::size_t>(r * (columns + 1) + c);
        return engine::Vector2{form[at], form[at + 1]};
    };
    const engine::Vector2 bottom = offset(column, row) * (1 - fu) + offset(column + 1, row) * fu;
    const engine::Vector2 top = offset(column, row + 1) * (1 - fu) + offset(column + 1, row + 1) * fu;
    return point + bottom * (1 - fv) + top * fv;
}

}  // namespace charmodel
