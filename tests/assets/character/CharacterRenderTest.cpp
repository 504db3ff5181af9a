/*
 * Renders the character to an off-screen target of its canvas size and compares chosen pixels with
 * colours computed from the textures, quads and tints. The fixture sets up the camera, Render
 * draws one frame and saves it as a PNG, and ExpectProbes checks a list of points in that frame.
 * Parameters and tints must be set before Render, which draws at once without stepping the engine.
 * The last test instead flood-fills the frame to find parts that have come apart from the figure.
 */
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CharacterAssets.h"
#include "charmodel/Model.h"
#include "charmodel/ModelCamera.h"
#include "charmodel/RenderController.h"
#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"

namespace tobrin::assets {
namespace {

// The art's canvas: 512 x 768 pixels, 128 per model unit, the root at the bottom centre.
constexpr int CanvasWidth = 512, CanvasHeight = 768;
constexpr float ArtPixelsPerUnit = 128;

const std::filesystem::path ArtefactDir = std::filesystem::path(TOBRIN_BINARY_DIR) / "artefacts/character";

// Draws the character headless onto a target the size of its canvas, so a target pixel is
// the art pixel of the same coordinates, and keeps each frame as a PNG to look at.
class CharacterRender : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(character.root(), nullptr) << "the model file was refused";
        engine::GameObject& object = character.engine().scene().CreateGameObject("RendererCam");
        // 768 / 128 / 2 = 3, so the camera sits 3 units up and sees 3 units either way. The view
        // covers y from 0 to 6, which puts the model's root on the bottom edge.
        object.transform().localPosition = {0, CanvasHeight / ArtPixelsPerUnit / 2, -10};
        camera = &object.AddComponent<engine::Camera>();
        camera->orthographicSize = CanvasHeight / ArtPixelsPerUnit / 2;
        // Pixels that nothing covers keep alpha 0. The background checks and the flood fill rely
        // on this.
        camera->clearColor = {0, 0, 0, 0};
        camera->targetTexture = &target;
        modelCamera = &object.AddComponent<charmodel::ModelCamera>();
        modelCamera->modelsRoot = character.modelsRoot();
    }

    engine::Texture2D Render(const std::string& artefact) {
        modelCamera->RenderNow();
        engine::Texture2D pixels = target.ReadPixels();
        std::filesystem::create_directories(ArtefactDir);
        // A failed save is reported, but the pixels are still returned so the checks on them run.
        EXPECT_TRUE(engine::SavePng(pixels, ArtefactDir / artefact));
        return pixels;
    }

    // What the drawable's texture times its tint gives at an art pixel, where it is on top and opaque.
    engine::Color32 Expected(const std::string& drawable, int x, int y) {
        // Uses the quad as the file has it, without any pose, so a probe is valid only where the
        // parameters set by the test do not move the drawable.
        const nlohmann::json file = ReadJson(CharacterDir / "model.json");
        const int index = character.model().DrawableIndex(drawable);
        const auto& quad = file["drawables"][index]["quad"];
        const auto& renderer = character.renderer().renderers()[index];
        // Texture pixels per art pixel, taken from the width and used for both axes. A quad 2
        // units wide covers 256 art pixels, so a texture 512 wide gives 2.
        const float scale = renderer.mainTexture->width() / (quad[2].get<float>() * ArtPixelsPerUnit);
        const float left = CanvasWidth / 2.0f + quad[0].get<float>() * ArtPixelsPerUnit;
        // The quad's y runs up from the canvas bottom and pixel rows run down, so the top edge is
        // flipped: y = 2 with height 1 gives 768 - 3 * 128 = 384.
        const float top = CanvasHeight - (quad[1].get<float>() + quad[3].get<float>()) * ArtPixelsPerUnit;
        // Adding 0.5 samples the pixel's centre. With left 128, top 384 and scale 2, art pixel
        // (130, 385) reads texel (5, 3).
        const engine::Color texel =
            renderer.mainTexture->GetPixel(static_cast<int>((x + 0.5f - left) * scale), static_cast<int>((y + 0.5f - top) * scale));
        return engine::Color32::FromColor({texel.r * renderer.color.r, texel.g * renderer.color.g,
                                           texel.b * renderer.color.b, texel.a * renderer.color.a});
    }

    // Each colour channel may differ by up to 14, so 100 against 114 passes and 115 fails. Alpha
    // has to be exactly 255.
    static void ExpectNear(engine::Color32 actual, engine::Color32 expected, const std::string& what) {
        constexpr int Tolerance = 14;
        EXPECT_LE(std::abs(actual.r - expected.r), Tolerance) << what << " red";
        EXPECT_LE(std::abs(actual.g - expected.g), Tolerance) << what << " green";
        EXPECT_LE(std::abs(actual.b - expected.b), Tolerance) << what << " blue";
        EXPECT_EQ(actual.a, 255) << what << " alpha";
    }

    struct Probe {
        std::string drawable;
        int x, y;
    };

    void ExpectProbes(const engine::Texture2D& frame, const std::vector<Probe>& probes) {
        for (const Probe& probe : probes) {
            const engine::Color32 expected = Expected(probe.drawable, probe.x, probe.y);
            // A translucent texel would blend with what lies behind it, and the computed colour
            // would not apply. The assertion leaves only this helper, and the calling test
            // continues.
            ASSERT_EQ(expected.a, 255) << probe.drawable << " is not opaque at the probe";
            ExpectNear(frame.GetPixel32(probe.x, probe.y), expected, probe.drawable);
        }
    }

    LoadedCharacter character;
    engine::RenderTexture target{CanvasWidth, CanvasHeight};
    engine::Camera* camera = nullptr;
    charmodel::ModelCamera* modelCamera = nullptr;
};

TEST_F(CharacterRender, DefaultLookShowsEveryPartTintedInPlace) {
    const engine::Texture2D frame = Render("default.png");
    ExpectProbes(frame, {{"Face", 256, 300}, {"HairBack", 117, 380}, {"HairFront01", 240, 160},
                         {"Top01", 236, 500}, {"Bottom", 256, 585}, {"Shoes", 228, 700}, {"Legs", 232, 620},
                         {"IrisL", 211, 312}, {"Accessory01", 346, 166}});
    EXPECT_EQ(frame.GetPixel32(5, 5).a, 0) << "the background stays clear";
    EXPECT_EQ(frame.GetPixel32(CanvasWidth - 5, CanvasHeight - 5).a, 0);
}

TEST_F(CharacterRender, VariantsReplaceTheirParts) {
    character.Set("ParamFrontHairVariant", 1);
    character.Set("ParamTopVariant", 1);
    character.Set("ParamAccessoryVariant", 1);
    character.Set("ParamMouthOpen", 1);
    character.Set("ParamEyeLOpen", 0);
    character.Set("ParamEyeROpen", 0);
    const engine::Texture2D frame = Render("variants.png");
    // With both eyes closed, the face itself has to be on top at (211, 280).
    ExpectProbes(frame, {{"HairFront02", 240, 160}, {"Top02", 256, 520}, {"Accessory02", 168, 131},
                         {"MouthOpen", 256, 350}, {"Face", 211, 280}});
    // The star clip is gone: the fringe shows where it was.
    ExpectProbes(frame, {{"HairFront02", 342, 162}});
}

TEST_F(CharacterRender, RetintedPartDrawsInItsNewColour) {
    const int hair = character.model().DrawableIndex("HairBack");
    character.renderer().renderers()[hair].color = {0.4f, 0.5f, 0.9f, 1};
    const engine::Texture2D frame = Render("retinted.png");
    // The expected colour reads the tint from the same renderer, so it follows the change. The
    // face probe shows that the new tint stayed on the hair.
    ExpectProbes(frame, {{"HairBack", 117, 380}, {"Face", 256, 300}});
}

// The opaque pixels reached from start through opaque neighbours, and all opaque pixels.
std::pair<int, int> ConnectedAndOpaque(const engine::Texture2D& frame, int startX, int startY) {
    const int width = frame.width(), height = frame.height();
    std::vector<bool> seen(static_cast<std::size_t>(width) * height, false);
    // An explicit stack avoids recursion, which could go very deep on a frame of 393,216 pixels.
    std::vector<std::pair<int, int>> pending{{startX, startY}};
    int connected = 0;
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        // Neighbours are pushed unchecked, so positions outside the frame are dropped here before
        // they are turned into an index.
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        const std::size_t at = static_cast<std::size_t>(y) * width + x;
        // A pixel can be pushed by several neighbours, and the seen flag makes it count once. A
        // transparent start gives a connected count of 0.
        if (seen[at] || frame.GetPixel32(x, y).a == 0) continue;
        seen[at] = true;
        ++connected;
        pending.insert(pending.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    // Uses the same alpha test as the fill, so translucent edge pixels count on both sides. A
    // loose part of 10 pixels makes this total exactly 10 higher than the connected count.
    int opaque = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) opaque += frame.GetPixel32(x, y).a > 0 ? 1 : 0;
    return {connected, opaque};
}

struct Pose {
    const char* name;
    std::vector<std::pair<std::string, float>> settings;
};

// However far the sliders and the head go, no part comes loose from the figure.
TEST_F(CharacterRender, ExtremePosesStayInOnePiece) {
    const std::vector<Pose> poses = {
        {"turned", {{"ParamAngleX", 30}, {"ParamAngleY", 30}, {"ParamAngleZ", 30}, {"ParamBodyAngleX", 10},
                    {"ParamEyeBallX", 1}, {"ParamHairFront", 1}, {"ParamHairBack", -1}}},
        {"turned-away", {{"ParamAngleX", -30}, {"ParamAngleY", -30}, {"ParamAngleZ", -30}, {"ParamBodyAngleX", -10},
                         {"ParamHairFront", -1}, {"ParamHairBack", 1}}},
        {"large", {{"ParamHeadSize", 1}, {"ParamEyeSize", 1}, {"ParamBodyWidth", 1}, {"ParamLegLength", 1},
                   {"ParamBreath", 1}}},
        {"small", {{"ParamHeadSize", -1}, {"ParamEyeSize", -1}, {"ParamBodyWidth", -1}, {"ParamLegLength", -1},
                   {"ParamBrowY", -1}, {"ParamMouthForm", -1}}},
    };
    for (const Pose& pose : poses) {
        // Each pose is built from the defaults, so sliders from the pose before do not add to it.
        character.ResetParameters();
        for (const auto& [parameter, value] : pose.settings) character.Set(parameter, value);
        const engine::Texture2D frame = Render(std::string("pose-") + pose.name + ".png");
        // The fill starts at (256, 500), on the torso, which has to be covered in every pose.
        const auto [connected, opaque] = ConnectedAndOpaque(frame, CanvasWidth / 2, 500);
        // An empty frame would pass the equality below with 0 and 0, so at least a fifth of the
        // canvas, about 78,643 pixels, must be drawn.
        EXPECT_GT(opaque, CanvasWidth * CanvasHeight / 5) << pose.name;
        EXPECT_EQ(connected, opaque) << pose.name << ": a part came loose";
    }
}

}  // namespace
}  // namespace tobrin::assets
