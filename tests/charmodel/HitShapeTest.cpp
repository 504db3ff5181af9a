/*
 * Checks that a model's hit shapes become colliders which engine ray casts find on the right
 * layer. Each test loads the small model, or a variant with other hitShapes, and casts rays along
 * +z at it. A hit is recognised by the name of the collider's object, which is the shape's id in
 * the description.
 */
#include <gtest/gtest.h>

#include "TestModel.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"

namespace charmodel::test {
namespace {

struct RayCase {
    const char* name;
    float x;  // world x of a ray straight into the screen at y 2
    unsigned layerMask;
    bool hits;
};

const RayCase RayCases[] = {
    // The model stands at (3, 2) scaled by 2: its unit hit box covers x 2..4.
    {"InsideOnLayer10", 3.9f, 1u << 10, true},
    {"CentreOnAllLayers", 3, ~0u, true},
    {"OutsideOnLayer10", 4.2f, 1u << 10, false},
    {"InsideOnAnotherLayer", 3, 1u << 9, false},
};

class ModelHitShapes : public testing::TestWithParam<RayCase> {};

TEST_P(ModelHitShapes, AreHitByEngineRayCastsOnTheirLayer) {
    ModelScene scene;
    engine::GameObject* root = scene.Load(SmallModel());
    ASSERT_NE(root, nullptr);
    // Moved and scaled only after loading, so the test also shows that colliders follow the root.
    // Without the scale the box would end at x 3.5 and the ray at 3.9 would miss.
    root->transform().localPosition = {3, 2, 0};
    root->transform().localScale = {2, 2, 1};
    const auto hit = engine::Physics::Raycast({GetParam().x, 2, -10}, {0, 0, 1}, engine::Physics::Infinity,
                                              GetParam().layerMask);
    ASSERT_EQ(hit.has_value(), GetParam().hits);
    if (hit) {
        EXPECT_EQ(hit->collider->gameObject().name, "BodyHit");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ModelHitShapes, testing::ValuesIn(RayCases),
                         [](const testing::TestParamInfo<RayCase>& info) { return info.param.name; });

TEST(ModelHitShapeKinds, CirclesAndPolygonsAreBuiltToo) {
    ModelScene scene;
    nlohmann::json description = SmallModel();
    // Wedge gives no layer, and the probes below find it on layer 10.
    description["hitShapes"] = nlohmann::json::parse(R"([
      { "id": "Ball", "layer": 12, "circle": { "center": [5, 0], "radius": 0.5 } },
      { "id": "Wedge", "polygon": [[-6, 0], [-4, 0], [-5, 1]] } ])");
    ASSERT_NE(scene.Load(description), nullptr);
    struct Probe {
        engine::Vector3 origin;
        unsigned mask;
        const char* expected;  // null: no hit
    };
    // Both misses lie inside the shape's bounding box, so a plain box would fail. (5.4, 0.4) is
    // about 0.57 from Ball's centre, beyond its radius of 0.5. At height 0.9 Wedge spans only x
    // -5.1 to -4.9.
    const Probe probes[] = {{{5.4f, 0, -1}, 1u << 12, "Ball"}, {{5.4f, 0.4f, -1}, 1u << 12, nullptr},
                            {{-5, 0.5f, -1}, 1u << 10, "Wedge"}, {{-4.2f, 0.9f, -1}, 1u << 10, nullptr}};
    for (const Probe& probe : probes) {
        const auto hit = engine::Physics::Raycast(probe.origin, {0, 0, 1}, engine::Physics::Infinity, probe.mask);
        if (!probe.expected) {
            EXPECT_FALSE(hit.has_value()) << probe.origin.x << ", " << probe.origin.y;
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << probe.expected;
        EXPECT_EQ(hit->collider->gameObject().name, probe.expected);
    }
}

}  // namespace
}  // namespace charmodel::test
