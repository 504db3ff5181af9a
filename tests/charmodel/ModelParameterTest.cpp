/*
 * Checks how blending moves a parameter's value: a table of modes, start values, targets and
 * weights runs through one parameterised test, and a separate test leaves the weight out. Each row
 * becomes a named test with a new ModelParameter, so no row depends on another.
 */
#include "charmodel/ModelParameter.h"

#include <gtest/gtest.h>

namespace charmodel {
namespace {

struct BlendCase {
    const char* name;
    BlendMode mode;
    float start;
    float target;
    float weight;
    float expected;
};

// The weight scales the mode's full effect. MultiplyHalf: the full result is 4 × 0.5 = 2, and half
// of the way from 4 to 2 is 3. AdditiveHalf adds 3 × 0.5 to 2.
const BlendCase BlendCases[] = {
    {"OverrideFull", BlendMode::Override, 2, 10, 1, 10},
    {"OverrideHalf", BlendMode::Override, 2, 10, 0.5f, 6},
    {"OverrideNone", BlendMode::Override, 2, 10, 0, 2},
    {"AdditiveFull", BlendMode::Additive, 2, 3, 1, 5},
    {"AdditiveHalf", BlendMode::Additive, 2, 3, 0.5f, 3.5f},
    {"AdditiveNegative", BlendMode::Additive, 2, -3, 1, -1},
    {"MultiplyFull", BlendMode::Multiply, 4, 0.5f, 1, 2},
    {"MultiplyHalf", BlendMode::Multiply, 4, 0.5f, 0.5f, 3},
    {"MultiplyNone", BlendMode::Multiply, 4, 0.5f, 0, 4},
    // Keeping the value in range is the caller's business.
    {"OverridePastMaximum", BlendMode::Override, 0.5f, 7, 1, 7},
    {"AdditivePastMinimum", BlendMode::Additive, 0.5f, -4, 1, -3.5f},
};

class ModelParameterBlend : public testing::TestWithParam<BlendCase> {};

TEST_P(ModelParameterBlend, MovesTheValueByModeAndWeight) {
    ModelParameter parameter;
    // The range 0..1 is set so that the last two rows can show 7 and −3.5 coming out unclamped.
    parameter.minimumValue = 0;
    parameter.maximumValue = 1;
    parameter.value = GetParam().start;
    parameter.BlendToValue(GetParam().mode, GetParam().target, GetParam().weight);
    EXPECT_FLOAT_EQ(parameter.value, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModelParameterBlend, testing::ValuesIn(BlendCases),
                         [](const testing::TestParamInfo<BlendCase>& info) { return info.param.name; });

TEST(ModelParameter, DefaultWeightIsFull) {
    ModelParameter parameter;
    parameter.value = 1;
    parameter.BlendToValue(BlendMode::Override, 0.25f);
    EXPECT_FLOAT_EQ(parameter.value, 0.25f);
}

}  // namespace
}  // namespace charmodel
