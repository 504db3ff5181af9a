/*
 * Tests how a Model turns parameter values into vertices and opacities. Some tests load the small
 * model from its description; others fill in deformers and drawables by hand and pass them to
 * Setup. Values are written straight into parameters(), and Evaluate has to run before the results
 * are read. Expected points are worked out by hand and compared within Tolerance.
 */
#include "charmodel/Model.h"

#include <gtest/gtest.h>

#include "TestModel.h"

namespace charmodel::test {
namespace {

constexpr float Tolerance = 1e-4f;

void ExpectPoint(engine::Vector2 actual, engine::Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, Tolerance);
    EXPECT_NEAR(actual.y, expected.y, Tolerance);
}

class SmallModelEvaluation : public testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* root = scene.Load(SmallModel());
        ASSERT_NE(root, nullptr);
        model = root->GetComponent<Model>();
    }
    // Writes the value and nothing more, so Evaluate must follow. The id has to exist, since
    // ParameterIndex gives -1 for an unknown one and the result is used as an index.
    void Set(const char* parameter, float value) { model->parameters()[model->ParameterIndex(parameter)].value = value; }
    std::span<const engine::Vector2> Vertices(const char* drawable) const {
        return model->EvaluatedVertices(model->DrawableIndex(drawable));
    }

    ModelScene scene;
    Model* model = nullptr;
};

TEST_F(SmallModelEvaluation, TranslateKeyedZeroToOneMovesHalfWayAtAHalf) {
    Set("Move", 0.5f);
    model->Evaluate();
    // Body's quad starts at (-0.5, -0.5); Move 1 shifts it by 2.
    ExpectPoint(Vertices("Body")[0], {0.5f, -0.5f});
    // Vertex 2 is the opposite corner, (0.5, 0.5) at rest, so this shows the whole quad moving and
    // not just its first point.
    ExpectPoint(Vertices("Body")[2], {1.5f, 0.5f});
}

struct NestedCase {
    float move;
    float turn;
    engine::Vector2 armStart;  // first vertex of Arm, (1, -0.1) at rest
};

class NestedDeformers : public SmallModelEvaluation, public testing::WithParamInterface<NestedCase> {};

// Turn 90 takes (1, -0.1) to (0.1, 1), and Move 1 then adds 2 to x for (2.1, 1). In the other
// order the point would go to (3, -0.1) first and end at (0.1, 3).
TEST_P(NestedDeformers, ChildTurnsThenParentMoves) {
    Set("Move", GetParam().move);
    Set("Turn", GetParam().turn);
    model->Evaluate();
    ExpectPoint(Vertices("Arm")[0], GetParam().armStart);
}

// The case at 45 shows that the angle is blended and not the points: x is 1.1 * 0.7071 and y 0.9 *
// 0.7071, while a straight blend of the ends would give (0.55, 0.45).
INSTANTIATE_TEST_SUITE_P(Cases, NestedDeformers,
                         testing::Values(NestedCase{0, 0, {1, -0.1f}}, NestedCase{0, 90, {0.1f, 1}},
                                         NestedCase{1, 90, {2.1f, 1}}, NestedCase{0.5f, -90, {0.9f, -1}},
                                         NestedCase{0, 45, {0.7778175f, 0.6363961f}},
                                         // Outside the keys the end form holds.
                                         NestedCase{0, 180, {0.1f, 1}}));

TEST_F(SmallModelEvaluation, OpacitySwitchHidesItsPart) {
    const int hat = model->DrawableIndex("Hat");
    model->Evaluate();
    EXPECT_FLOAT_EQ(model->EvaluatedOpacity(hat), 1);
    Set("Show", 0);
    model->Evaluate();
    EXPECT_FLOAT_EQ(model->EvaluatedOpacity(hat), 0);
    EXPECT_FLOAT_EQ(model->EvaluatedOpacity(model->DrawableIndex("Body")), 1) << "other parts stay";
    // A value between the keys gives a partial opacity, so the switch fades and does not merely
    // flip.
    Set("Show", 0.25f);
    model->Evaluate();
    EXPECT_FLOAT_EQ(model->EvaluatedOpacity(hat), 0.25f);
}

TEST_F(SmallModelEvaluation, RecomputesOnlyWhenAParameterChanged) {
    model->Evaluate();
    // Later counts are compared with this one and not with a fixed number, so passes made while
    // loading do not matter.
    const unsigned long first = model->evaluationCount();
    model->Evaluate();
    EXPECT_EQ(model->evaluationCount(), first);
    Set("Free", 0.75f);
    model->Evaluate();
    EXPECT_EQ(model->evaluationCount(), first + 1);
}

// Models set up by hand, for the deformer kinds the small model does not use.
ModelParameter Parameter(const char* id, float minimum, float maximum) {
    ModelParameter parameter;
    parameter.id = id;
    parameter.minimumValue = minimum;
    parameter.maximumValue = maximum;
    return parameter;
}

// Builds a drawable without triangles, which is enough for evaluating vertices. The parent is an
// index into the deformer list given to Setup, and uvs gets one entry per vertex.
Drawable PointsAt(std::vector<engine::Vector2> points, int parent) {
    Drawable drawable;
    drawable.id = "Points";
    drawable.vertices = points;
    drawable.uvs.assign(points.size(), {0, 0});
    drawable.parentDeformer = parent;
    return drawable;
}

struct TwoKeyCase {
    float a;
    float b;
    engine::Vector2 expected;
};

class TwoParameterKeys : public testing::TestWithParam<TwoKeyCase> {};

TEST_P(TwoParameterKeys, BlendBilinearly) {
    Deformer shift;
    shift.id = "Shift";
    shift.type = DeformerType::Translate;
    // Indices into the parameter list given to Setup: 0 is A and 1 is B. The forms below run
    // through A's keys first.
    shift.keyParameters = {0, 1};
    shift.keyValues = {{0, 1}, {0, 1}};
    // (a0,b0) (a1,b0) (a0,b1) (a1,b1): x follows a, y follows b twice as far.
    shift.forms = {{0, 0}, {1, 0}, {0, 2}, {1, 2}};
    Model model;
    // The ranges reach past the keys 0 and 1, so values of -1 and 2 are legal and it is the end
    // keys that hold them: A -1 with B 2 gives (0, 2).
    model.Setup({Parameter("A", -1, 2), Parameter("B", -1, 2)}, {shift}, {PointsAt({{0, 0}, {0, 0}, {0, 0}}, 0)});
    model.parameters()[0].value = GetParam().a;
    model.parameters()[1].value = GetParam().b;
    model.Evaluate();
    // For A 0.25 and B 0.75 the four forms weigh 0.1875, 0.0625, 0.5625 and 0.1875. That makes x
    // 0.0625 + 0.1875 = 0.25 and y 2 * 0.75 = 1.5.
    ExpectPoint(model.EvaluatedVertices(0)[0], GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoParameterKeys,
                         testing::Values(TwoKeyCase{0, 0, {0, 0}}, TwoKeyCase{1, 1, {1, 2}},
                                         TwoKeyCase{0.25f, 0.75f, {0.25f, 1.5f}}, TwoKeyCase{1, 0, {1, 0}},
                                         TwoKeyCase{-1, 2, {0, 2}}, TwoKeyCase{2, 0.5f, {1, 1}}));

struct WarpCase {
    engine::Vector2 point;
    engine::Vector2 expected;
};

class WarpDeformer : public testing::TestWithParam<WarpCase> {};

// The point (1, 1) is in the middle of the cell, where the top-right corner weighs 0.5 * 0.5 =
// 0.25, so x becomes 1.25. At (2, 1) the weight is 1 * 0.5 and x becomes 2.5.
TEST_P(WarpDeformer, MovesPointsByTheBlendOfTheirCellsCorners) {
    Deformer warp;
    warp.id = "Warp";
    warp.type = DeformerType::Warp;
    warp.warpRect = {0, 0, 2, 2};
    // One column and one row make a grid of 2 by 2 points. Each has an x and a y offset, so a form
    // takes eight numbers. Without key parameters there is a single form.
    warp.warpColumns = 1;
    warp.warpRows = 1;
    // Grid points bottom-left, bottom-right, top-left, top-right: only the top-right one moves, by (1, 0).
    warp.forms = {{0, 0, 0, 0, 0, 0, 1, 0}};
    Model model;
    model.Setup({Parameter("A", 0, 1)}, {warp}, {PointsAt({GetParam().point, {0, 0}, {0, 0}}, 0)});
    model.Evaluate();
    ExpectPoint(model.EvaluatedVertices(0)[0], GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WarpDeformer,
                         testing::Values(WarpCase{{0, 0}, {0, 0}}, WarpCase{{2, 2}, {3, 2}}, WarpCase{{1, 1}, {1.25f, 1}},
                                         WarpCase{{2, 1}, {2.5f, 1}},
                                         // Outside the rectangle the nearest edge's offset applies.
                                         WarpCase{{3, 3}, {4, 3}}, WarpCase{{-1, 1}, {-1, 1}}));

TEST(ModelDeformers, ScaleIsAboutThePivot) {
    Deformer grow;
    grow.id = "Grow";
    grow.type = DeformerType::Scale;
    grow.pivot = {1, 0};
    grow.keyParameters = {0};
    grow.keyValues = {{0, 1}};
    // At Size 0.5 the blended scale is (2, 1.5). The point (2, 1) lies (1, 1) from the pivot and
    // goes to (1 + 2, 0 + 1.5); the origin lies (-1, 0) from it and goes to x -1.
    grow.forms = {{1, 1}, {3, 2}};
    Model model;
    model.Setup({Parameter("Size", 0, 1)}, {grow}, {PointsAt({{2, 1}, {1, 0}, {0, 0}}, 0)});
    model.parameters()[0].value = 0.5f;
    model.Evaluate();
    ExpectPoint(model.EvaluatedVertices(0)[0], {3, 1.5f});
    ExpectPoint(model.EvaluatedVertices(0)[1], {1, 0});  // the pivot stays
    ExpectPoint(model.EvaluatedVertices(0)[2], {-1, 0});
}

TEST(ModelDeformers, SetupRefusesAChildBeforeItsParent) {
    Deformer child;
    child.id = "Child";
    // Index 1 is the deformer listed after this one, and a parent has to come before its children.
    // Setup throws here and does not sort; for a model read from a file the list arrives already
    // sorted.
    child.parent = 1;
    child.forms = {{0, 0}};
    Deformer parent;
    parent.id = "Parent";
    parent.forms = {{0, 0}};
    Model model;
    EXPECT_THROW(model.Setup({Parameter("A", 0, 1)}, {child, parent}, {}), std::invalid_argument);
}

}  // namespace
}  // namespace charmodel::test
