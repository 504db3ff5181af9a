/*
 * Checks the table that links each display state of the character to a preset position and scale.
 * ApplyData copies a state's preset onto a transform, and SetData stores a transform's placement
 * back into the preset. The parameterized tests run both directions for every state that has a
 * preset, starting from a table in which no two presets are equal; the plain tests cover states
 * without one and a full round trip.
 */
#include <gtest/gtest.h>

#include "app/character/Live2dPosStateConfig.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace app {
namespace {

using engine::Vector3;

// A table whose presets all differ, so a state that picks the wrong one shows.
Live2dPosStateConfig DistinctPresets() {
    Live2dPosStateConfig config;
    // CenterPos gets (1, -1, 0.5) at scale 0.25, and so on up to HidePos with (7, -7, 3.5) at
    // 1.75. All these values are exact in a float, so the comparisons need no tolerance.
    float n = 1;
    for (Live2dPosStateData* preset : {&config.CenterPos, &config.CornerPos, &config.SWFacePos, &config.SWUpBodyPos,
                                       &config.SWBottomBodyPos, &config.SWGlobalPos, &config.HidePos}) {
        preset->LocalPos = Vector3(n, -n, n / 2);
        preset->LocalScale = n / 4;
        ++n;
    }
    return config;
}

void ExpectSamePresets(const Live2dPosStateConfig& actual, const Live2dPosStateConfig& expected) {
    for (auto preset : {&Live2dPosStateConfig::CenterPos, &Live2dPosStateConfig::CornerPos,
                        &Live2dPosStateConfig::SWFacePos, &Live2dPosStateConfig::SWUpBodyPos,
                        &Live2dPosStateConfig::SWBottomBodyPos, &Live2dPosStateConfig::SWGlobalPos,
                        &Live2dPosStateConfig::HidePos}) {
        EXPECT_EQ((actual.*preset).LocalPos, (expected.*preset).LocalPos);
        EXPECT_EQ((actual.*preset).LocalScale, (expected.*preset).LocalScale);
    }
}

class Live2dPosStateConfigTest : public ::testing::Test {
protected:
    // The scene owns the object, so the reference stays good for as long as the fixture lives.
    engine::Transform& NewTransform(Vector3 position, Vector3 scale) {
        engine::Transform& trans = scene.CreateGameObject("Live2dTrans").transform();
        trans.localPosition = position;
        trans.localScale = scale;
        return trans;
    }

    engine::Scene scene;
    Live2dPosStateConfig config = DistinctPresets();
};

struct Selection {
    Live2dPosState state;
    // A pointer to member lets one row both read the preset and overwrite it in an expected copy.
    Live2dPosStateData Live2dPosStateConfig::*preset;
};

// GoogleTest finds this by argument lookup and uses it to print the parameter, which would
// otherwise appear as raw bytes.
void PrintTo(const Selection& selection, std::ostream* out) { *out << "state " << static_cast<int>(selection.state); }

class Live2dPosStateSelection : public Live2dPosStateConfigTest, public ::testing::WithParamInterface<Selection> {};

INSTANTIATE_TEST_SUITE_P(
    States, Live2dPosStateSelection,
    ::testing::Values(Selection{Live2dPosState::Center, &Live2dPosStateConfig::CenterPos},
                      Selection{Live2dPosState::Corner, &Live2dPosStateConfig::CornerPos},
                      Selection{Live2dPosState::Head, &Live2dPosStateConfig::SWFacePos},
                      Selection{Live2dPosState::Global, &Live2dPosStateConfig::SWGlobalPos},
                      Selection{Live2dPosState::UpBody, &Live2dPosStateConfig::SWUpBodyPos},
                      Selection{Live2dPosState::BottomBody, &Live2dPosStateConfig::SWBottomBodyPos},
                      Selection{Live2dPosState::Hide, &Live2dPosStateConfig::HidePos}),
    [](const auto& info) { return std::to_string(static_cast<int>(info.param.state)); });

TEST_P(Live2dPosStateSelection, ApplyDataPlacesTheTransformAtItsStatesPreset) {
    // Matches no preset and has an uneven scale, so an ApplyData that did nothing, or set only one
    // axis, would fail.
    engine::Transform& trans = NewTransform({9, 9, 9}, {3, 4, 5});
    config.ApplyData(GetParam().state, trans);
    const Live2dPosStateData& preset = config.*GetParam().preset;
    EXPECT_EQ(trans.localPosition, preset.LocalPos);
    EXPECT_EQ(trans.localScale, Vector3(preset.LocalScale, preset.LocalScale, preset.LocalScale));
}

TEST_P(Live2dPosStateSelection, SetDataChangesOnlyItsStatesPreset) {
    const Live2dPosStateConfig before = config;
    // A preset has a single scale, taken from x: of (2, 6, 1) only the 2 is kept.
    config.SetData(GetParam().state, NewTransform({7, 8, 0}, {2, 6, 1}));
    Live2dPosStateConfig expected = before;
    expected.*GetParam().preset = Live2dPosStateData{Vector3(7, 8, 0), 2};
    ExpectSamePresets(config, expected);
}

TEST_F(Live2dPosStateConfigTest, StatesWithoutAPresetLeaveTheTransformAndTheTableAlone) {
    // Plain integers cast to the enum, both between the states in use and below zero.
    for (int unused : {6, 7, 8, 9, -1, 11}) {
        const auto state = static_cast<Live2dPosState>(unused);
        engine::Transform& trans = NewTransform({1, 2, 3}, {4, 5, 6});
        config.ApplyData(state, trans);
        EXPECT_EQ(trans.localPosition, Vector3(1, 2, 3)) << unused;
        EXPECT_EQ(trans.localScale, Vector3(4, 5, 6)) << unused;
        // (1, 2, 3) with scale 4 equals no preset, so a write to any of them would show in the
        // comparison after the loop.
        config.SetData(state, trans);
    }
    ExpectSamePresets(config, DistinctPresets());
}

TEST_F(Live2dPosStateConfigTest, PlacementStoredFromOneTransformIsAppliedToAnotherWithUniformScale) {
    config.SetData(Live2dPosState::Head, NewTransform({0.5f, -4, 0}, {2.5f, 3, 1}));
    engine::Transform& other = NewTransform({0, 0, 0}, {1, 1, 1});
    // The stored scale was (2.5, 3, 1); after the round trip all axes are 2.5, so uneven scaling
    // is lost.
    config.ApplyData(Live2dPosState::Head, other);
    EXPECT_EQ(other.localPosition, Vector3(0.5f, -4, 0));
    EXPECT_EQ(other.localScale, Vector3(2.5f, 2.5f, 2.5f));
}

}  // namespace
}  // namespace app
