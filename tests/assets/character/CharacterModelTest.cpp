/*
 * Checks the character's model file through its loaded components: stable indices, texture
 * proportions, variant switches, shape sliders, head turning, motions, hair physics and hit areas.
 * The tests on the fixture share one pattern: write parameters or advance a motion, then read
 * evaluated opacities, bounds or parameter values through LoadedCharacter. Motion tests update the
 * animator by hand so that no other component runs, while the wind test steps the whole engine
 * because it needs the physics component.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CharacterAssets.h"
#include "charmodel/Model.h"
#include "charmodel/MotionAnimator.h"
#include "charmodel/PhysicsController.h"
#include "charmodel/RenderController.h"
#include "engine/core/Log.h"
#include "engine/media/Texture2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"

namespace tobrin::assets {
namespace {

class CharacterModel : public testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the model
    // without checking the root again.
    void SetUp() override { ASSERT_NE(character.root(), nullptr) << "the model file was refused"; }

    // Built anew for each test, so parameters changed in one test do not reach the next.
    LoadedCharacter character;
};

// Records and panels address parameters and drawables by index: these must not move.
const std::vector<std::string> ParameterIds = {
    "ParamAngleX", "ParamAngleY", "ParamAngleZ", "ParamBodyAngleX", "ParamEyeLOpen", "ParamEyeROpen",
    "ParamEyeBallX", "ParamEyeBallY", "ParamBrowY", "ParamMouthForm", "ParamMouthOpen", "ParamCheek",
    "ParamBreath", "ParamHairFront", "ParamHairBack", "ParamFrontHairVariant", "ParamTopVariant",
    "ParamAccessoryVariant", "ParamHeadSize", "ParamEyeSize", "ParamBodyWidth", "ParamLegLength"};
const std::vector<std::string> DrawableIds = {
    "HairBack", "Legs", "Shoes", "Body", "Bottom", "Top01", "Top02", "Face", "Cheek", "EyeWhiteL",
    "IrisL", "EyeHighlightL", "EyeLashL", "EyeClosedL", "EyeWhiteR", "IrisR", "EyeHighlightR", "EyeLashR",
    "EyeClosedR", "BrowL", "BrowR", "MouthFlat", "MouthSmile", "MouthOpen", "HairFront01", "HairFront02",
    "Accessory01", "Accessory02"};

TEST(CharacterModelFile, LoadsWithoutAnErrorLine) {
    // Capturing has to start before the character is built, as loading happens in its constructor.
    // That is why this test does not use the fixture.
    engine::LogCapture log;
    LoadedCharacter character;
    EXPECT_NE(character.root(), nullptr);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.ErrorLines().empty()) << log.ErrorLines().front();
}

TEST_F(CharacterModel, ParametersAndDrawablesKeepTheirIndices) {
    // The sizes are asserted first because the loop indexes the model by the expected list's
    // length.
    ASSERT_EQ(character.model().parameters().size(), ParameterIds.size());
    for (std::size_t i = 0; i < ParameterIds.size(); ++i)
        EXPECT_EQ(character.model().parameters()[i].id, ParameterIds[i]) << "parameter " << i;
    ASSERT_EQ(character.model().drawables().size(), DrawableIds.size());
    // Other tests use a drawable's index to pick its renderer, so the two lists must have the same
    // length.
    ASSERT_EQ(character.renderer().renderers().size(), DrawableIds.size());
    for (std::size_t i = 0; i < DrawableIds.size(); ++i)
        EXPECT_EQ(character.model().drawables()[i].id, DrawableIds[i]) << "drawable " << i;
}

// A quad that does not match its texture's size shows the art stretched: the quads were
// written from the layers' rectangles and go stale when a layer's rectangle changes.
TEST_F(CharacterModel, EveryQuadShowsItsTextureUnstretched) {
    const nlohmann::json file = ReadJson(CharacterDir / "model.json");
    const float pixelsPerUnit = file["canvas"]["pixelsPerUnit"];
    const auto& drawables = file["drawables"];
    for (std::size_t i = 0; i < drawables.size(); ++i) {
        const auto& texture = character.renderer().renderers()[i].mainTexture;
        ASSERT_NE(texture, nullptr) << DrawableIds[i];
        const auto& quad = drawables[i]["quad"];
        // Entries 2 and 3 of a quad are its width and height in model units. At 128 pixels per
        // unit, a quad 2 units wide needs a texture of about 256 pixels, with one pixel of room
        // for rounding.
        EXPECT_NEAR(quad[2].get<float>() * pixelsPerUnit, texture->width(), 1.0) << DrawableIds[i];
        EXPECT_NEAR(quad[3].get<float>() * pixelsPerUnit, texture->height(), 1.0) << DrawableIds[i];
    }
}

// One row: settings applied in order over the defaults, then a drawable that must be fully opaque
// and one that must be fully transparent.
struct SwitchCase {
    std::vector<std::pair<std::string, float>> settings;
    std::string shown;
    std::string hidden;
};

TEST_F(CharacterModel, SwitchesShowOneVariantAndHideTheOther) {
    // Some rows check that switches are independent or which one wins: closing the left eye alone
    // leaves EyeLashR visible, and opening the mouth replaces the smile although the mouth form
    // stays at 1.
    const std::vector<SwitchCase> cases = {
        {{{"ParamFrontHairVariant", 0}}, "HairFront01", "HairFront02"},
        {{{"ParamFrontHairVariant", 1}}, "HairFront02", "HairFront01"},
        {{{"ParamTopVariant", 0}}, "Top01", "Top02"},
        {{{"ParamTopVariant", 1}}, "Top02", "Top01"},
        {{{"ParamAccessoryVariant", 0}}, "Accessory01", "Accessory02"},
        {{{"ParamAccessoryVariant", 1}}, "Accessory02", "Accessory01"},
        {{{"ParamEyeLOpen", 1}}, "EyeLashL", "EyeClosedL"},
        {{{"ParamEyeLOpen", 0}}, "EyeClosedL", "IrisL"},
        {{{"ParamEyeROpen", 0}}, "EyeClosedR", "EyeLashR"},
        {{{"ParamEyeLOpen", 0}}, "EyeLashR", "EyeLashL"},
        {{{"ParamMouthForm", 1}, {"ParamMouthOpen", 0}}, "MouthSmile", "MouthFlat"},
        {{{"ParamMouthForm", -1}, {"ParamMouthOpen", 0}}, "MouthFlat", "MouthSmile"},
        {{{"ParamMouthForm", 1}, {"ParamMouthOpen", 1}}, "MouthOpen", "MouthSmile"},
        {{{"ParamMouthForm", -1}, {"ParamMouthOpen", 0}}, "MouthFlat", "MouthOpen"},
        {{{"ParamCheek", 0}}, "Face", "Cheek"},
    };
    for (const SwitchCase& c : cases) {
        // Without the reset, earlier rows would leak into later ones. The row that sets
        // ParamEyeROpen to 0 is followed by one that expects EyeLashR to show, which needs the
        // right eye open again.
        character.ResetParameters();
        for (const auto& [parameter, value] : c.settings) character.Set(parameter, value);
        EXPECT_FLOAT_EQ(character.Opacity(c.shown), 1) << c.shown << " after " << c.settings.front().first;
        EXPECT_FLOAT_EQ(character.Opacity(c.hidden), 0) << c.hidden << " after " << c.settings.front().first;
    }
}

enum class Measure { Width, Height, Bottom, CentreX };

// Reduces a rectangle to the one number a case compares. Bottom and CentreX are positions, so they
// catch a part that moves without changing size: x = -1 with width 3 has its centre at 0.5.
float Measured(const engine::Rect& r, Measure measure) {
    switch (measure) {
    case Measure::Width: return r.width;
    case Measure::Height: return r.height;
    case Measure::Bottom: return r.y;
    case Measure::CentreX: return r.x + r.width / 2;
    }
    return 0;
}

struct ShapeCase {
    std::string parameter;
    float value;
    std::string changed;
    Measure measure;
    // For Bottom and CentreX the sign is that of the coordinate's change: +1 means up or towards
    // larger x.
    int direction;  // +1: grows, -1: shrinks
    std::string unchanged;
};

// Shape sliders reach the part they name and leave the rest of the figure where it was.
TEST_F(CharacterModel, ShapeSlidersMoveTheirOwnPart) {
    const std::vector<ShapeCase> cases = {
        {"ParamHeadSize", 1, "Face", Measure::Width, +1, "Top01"},
        {"ParamHeadSize", -1, "HairBack", Measure::Height, -1, "Shoes"},
        {"ParamEyeSize", 1, "IrisL", Measure::Height, +1, "Face"},
        {"ParamEyeSize", -1, "EyeWhiteR", Measure::Width, -1, "MouthSmile"},
        {"ParamBodyWidth", 1, "Top01", Measure::Width, +1, "Face"},
        {"ParamBodyWidth", -1, "Bottom", Measure::Width, -1, "HairFront01"},
        {"ParamLegLength", 1, "Face", Measure::Bottom, +1, "Shoes"},
        {"ParamLegLength", 1, "Legs", Measure::Height, +1, "Shoes"},
        {"ParamLegLength", -1, "Top01", Measure::Bottom, -1, "Shoes"},
        {"ParamMouthOpen", 1, "MouthOpen", Measure::Height, +1, "Face"},
        {"ParamBrowY", 1, "BrowL", Measure::Bottom, +1, "EyeLashL"},
        {"ParamBodyAngleX", 10, "Face", Measure::CentreX, +1, "Shoes"},
        {"ParamHairFront", 1, "HairFront01", Measure::CentreX, +1, "Face"},
        {"ParamHairBack", -1, "HairBack", Measure::CentreX, -1, "Face"},
    };
    for (const ShapeCase& c : cases) {
        character.ResetParameters();
        // Both parts are measured in the default pose, after the reset and before the slider
        // moves, so no case depends on the one before it.
        const float before = Measured(character.Bounds(c.changed), c.measure);
        const engine::Rect unchangedBefore = character.Bounds(c.unchanged);
        character.Set(c.parameter, c.value);
        const float after = Measured(character.Bounds(c.changed), c.measure);
        // Multiplying by the direction lets one comparison serve both signs. A width going from
        // 2.0 to 1.8 with direction -1 gives 0.2 and passes, while growth would give a negative
        // number. The 0.01 threshold rejects changes too small to matter.
        EXPECT_GT((after - before) * static_cast<float>(c.direction), 0.01f) << c.parameter << " on " << c.changed;
        const engine::Rect unchangedAfter = character.Bounds(c.unchanged);
        EXPECT_NEAR(unchangedAfter.x, unchangedBefore.x, 1e-4) << c.parameter << " moved " << c.unchanged;
        EXPECT_NEAR(unchangedAfter.y, unchangedBefore.y, 1e-4) << c.parameter << " moved " << c.unchanged;
        EXPECT_NEAR(unchangedAfter.width, unchangedBefore.width, 1e-4) << c.parameter << " resized " << c.unchanged;
    }
}

// Turning the head moves the features further than the face and the back hair the other way,
// which is what makes the flat layers read as a turn.
TEST_F(CharacterModel, TurningTheHeadShiftsLayersByDepth) {
    // The left edges are read before the angle is set because Bounds reports the current pose.
    // Each later difference is then the shift of one layer in model units.
    const float face = character.Bounds("Face").x, iris = character.Bounds("IrisL").x;
    const float fringe = character.Bounds("HairFront01").x, back = character.Bounds("HairBack").x;
    character.Set("ParamAngleX", 30);
    const float faceShift = character.Bounds("Face").x - face;
    EXPECT_GT(faceShift, 0);
    EXPECT_GT(character.Bounds("IrisL").x - iris, faceShift);
    EXPECT_GT(character.Bounds("HairFront01").x - fringe, faceShift);
    EXPECT_LT(character.Bounds("HairBack").x - back, 0);
}

TEST_F(CharacterModel, HasEveryMotionTheAppAsksFor) {
    for (const char* state : {"Idle01", "IdleCreate", "Empty", "Tap_Nod", "Tap_Happy", "Tap_Sway", "Tap_Shy"})
        EXPECT_TRUE(character.animator().HasState(state)) << state;
    // No CrossFade was called here, so this is the state a newly loaded character starts in.
    EXPECT_EQ(character.animator().currentState(), "Idle01");
}

// The two idles loop a breath and at least one blink.
TEST_F(CharacterModel, IdlesBreatheAndBlink) {
    for (const char* idle : {"Idle01", "IdleCreate"}) {
        // A new character for each idle keeps the second from starting with values the first one
        // left behind.
        LoadedCharacter fresh;
        fresh.animator().CrossFade(idle, 0);
        // The extremes start at opposite ends so that real samples replace them. A breath held at
        // 0.5 ends with both at 0.5, a difference of 0, and fails.
        float lowestEye = 1, highestBreath = 0, lowestBreath = 1;
        for (int frame = 0; frame < 400; ++frame) {  // 8 s: longer than either loop
            fresh.animator().Update(0.02f);
            lowestEye = std::min({lowestEye, fresh.Get("ParamEyeLOpen"), fresh.Get("ParamEyeROpen")});
            highestBreath = std::max(highestBreath, fresh.Get("ParamBreath"));
            lowestBreath = std::min(lowestBreath, fresh.Get("ParamBreath"));
        }
        // The motion is still current after more than one full length, so it looped and did not
        // hand over to another state.
        EXPECT_EQ(fresh.animator().currentState(), idle);
        // The eyes are sampled every 0.02 s, so the limit leaves room for samples that fall just
        // beside the fully closed moment.
        EXPECT_LT(lowestEye, 0.3f) << idle << " never closes the eyes";
        EXPECT_GT(highestBreath - lowestBreath, 0.8f) << idle << " does not breathe";
    }
}

TEST_F(CharacterModel, TapMotionsEndBackInTheIdle) {
    for (const char* tap : {"Tap_Nod", "Tap_Happy", "Tap_Sway", "Tap_Shy"}) {
        LoadedCharacter fresh;
        fresh.animator().CrossFade(tap, 0);
        // A zero-length update advances no time, so the tap is checked as the current state before
        // it plays.
        fresh.animator().Update(0);
        EXPECT_EQ(fresh.animator().currentState(), tap);
        for (int frame = 0; frame < 150; ++frame) fresh.animator().Update(0.02f);  // 3 s
        // The test asks for no second cross-fade, so the return to the idle has to come from the
        // animator itself.
        EXPECT_EQ(fresh.animator().currentState(), "Idle01") << tap;
    }
}

// The act switches to Empty so that its own cues alone move the character.
TEST_F(CharacterModel, EmptyMotionLeavesEveryParameterAlone) {
    character.animator().CrossFade("Empty", 0);
    character.animator().Update(0);
    // Written after the switch to Empty, so anything the switch itself writes is overwritten here.
    // From then on, a motion that writes any other value to a parameter is caught.
    for (std::size_t i = 0; i < ParameterIds.size(); ++i) character.model().parameters()[i].value = 0.25f;
    for (int frame = 0; frame < 50; ++frame) character.animator().Update(0.02f);
    for (std::size_t i = 0; i < ParameterIds.size(); ++i)
        EXPECT_FLOAT_EQ(character.model().parameters()[i].value, 0.25f) << ParameterIds[i];
}

TEST_F(CharacterModel, WindSwingsBothHairChains) {
    character.root()->GetComponent<charmodel::PhysicsController>()->wind = {3, 0};
    // Steps the engine instead of the animator, so the physics controller runs and has time to
    // push the hair.
    character.engine().StepSeconds(1.5);
    EXPECT_GT(character.Get("ParamHairFront"), 0.1f);
    EXPECT_GT(character.Get("ParamHairBack"), 0.1f);
    // Steady wind must not drive the front hair past 1, the largest value the pose and shape tests
    // give it.
    EXPECT_LE(character.Get("ParamHairFront"), 1.0f);
}

struct HitCase {
    engine::Vector2 point;
    const char* shape;  // null: nothing is hit
};

TEST_F(CharacterModel, HeadAndBodyAreHitOnLayerTen) {
    constexpr unsigned Layer10 = 1u << 10;
    // Points are in the same units as the drawables' bounds, with y upwards. The two null rows lie
    // beside the legs and above the head, so shapes that are too generous fail as well.
    const std::vector<HitCase> cases = {
        {{0, 4.2f}, "HitHead"},  {{-0.8f, 3.6f}, "HitHead"}, {{0, 1.6f}, "HitBody"},
        {{0.4f, 0.7f}, "HitBody"}, {{1.9f, 0.3f}, nullptr}, {{0, 5.8f}, nullptr},
    };
    for (const HitCase& c : cases) {
        // The ray starts at z = -10 and runs along +z, so it tests exactly the x and y of the
        // point.
        const auto hit = engine::Physics::Raycast({c.point.x, c.point.y, -10}, {0, 0, 1}, engine::Physics::Infinity, Layer10);
        if (!c.shape) {
            EXPECT_FALSE(hit) << c.point.x << ", " << c.point.y;
            // A row without a shape ends here, as there is no collider to read and no name to
            // compare.
            continue;
        }
        ASSERT_TRUE(hit) << c.shape;
        EXPECT_EQ(hit->collider->gameObject().name, c.shape);
    }
    // This is the first head point with the mask inverted. A miss shows that no collider on
    // another layer covers it.
    EXPECT_FALSE(engine::Physics::Raycast({0, 4.2f, -10}, {0, 0, 1}, engine::Physics::Infinity, ~Layer10));
}

}  // namespace
}  // namespace tobrin::assets
