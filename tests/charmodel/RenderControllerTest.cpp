/*
 * Renders the small model into a 64 × 64 texture and compares single pixels with colours worked
 * out from the geometry. The fixture sets up the camera over a blue background; each test then
 * loads a description, showing only the drawables it names in plain tints, so a pixel's colour
 * tells which drawable is in front there. Tests change parameters, transforms or draw order and
 * render again. Most go through Pixel, which draws anew for each reading, while the frame hook
 * test counts renders and therefore reads the target directly.
 */
#include "charmodel/RenderController.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "TestModel.h"
#include "charmodel/Model.h"
#include "charmodel/ModelCamera.h"
#include "engine/core/Camera.h"
#include "engine/render/RenderTexture.h"

namespace charmodel::test {
namespace {

const engine::Color32 Red{255, 0, 0, 255};
const engine::Color32 Green{0, 255, 0, 255};
const engine::Color32 Blue{0, 0, 255, 255};

// A 64 × 64 camera over world −2..2 on both axes: 16 pixels per unit, world (0, 0) at pixel (32, 32).
class ModelDrawing : public testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& object = scene.engine().scene().CreateGameObject("ModelCamera");
        object.transform().localPosition = {0, 0, -10};
        camera = &object.AddComponent<engine::Camera>();
        // Half the height in world units: 4 units over 64 pixels give the 16 pixels per unit.
        camera->orthographicSize = 2;
        camera->targetTexture = &target;
        camera->clearColor = engine::Color::Blue();
        modelCamera = &object.AddComponent<ModelCamera>();
        // Load puts its models under this root, which is how this camera finds them.
        modelCamera->modelsRoot = &scene.modelsRoot();
    }
    // Loads the description with only the named drawables textured, each tinted opaquely.
    void Load(const nlohmann::json& description, std::vector<std::pair<const char*, engine::Color>> shown) {
        root = scene.Load(description);
        ASSERT_NE(root, nullptr);
        model = root->GetComponent<Model>();
        auto& renderers = root->GetComponent<RenderController>()->renderers();
        std::vector<std::shared_ptr<engine::Texture2D>> textures;
        // Takes the texture away from each renderer, which hides it, but keeps it under the same
        // index so that the loop below can give it back to the named ones.
        for (auto& renderer : renderers) textures.push_back(std::exchange(renderer.mainTexture, nullptr));
        for (const auto& [id, color] : shown) {
            // The id must exist in the description: the index is used unchecked for both lists.
            const int index = model->DrawableIndex(id);
            renderers[index].mainTexture = textures[index];
            renderers[index].color = color;
        }
    }
    engine::Color32 Pixel(int x, int y) {
        // Draws first, so parameter or transform changes made since the last call show in the
        // result.
        modelCamera->RenderNow();
        return target.texture().GetPixel32(x, y);
    }

    ModelScene scene;
    engine::RenderTexture target{64, 64};
    engine::Camera* camera = nullptr;
    ModelCamera* modelCamera = nullptr;
    engine::GameObject* root = nullptr;
    Model* model = nullptr;
};

struct PixelCase {
    int x;
    int y;
    engine::Color32 expected;
};

TEST_F(ModelDrawing, ARedTintedWhiteQuadDrawsRedWhereItLies) {
    Load(SmallModel(), {{"Body", engine::Color::Red()}});
    // Body covers world −0.5..0.5: pixels 24..40.
    const PixelCase cases[] = {{32, 32, Red}, {25, 25, Red}, {38, 38, Red}, {22, 32, Blue}, {45, 32, Blue}, {32, 10, Blue}};
    modelCamera->RenderNow();
    for (const PixelCase& c : cases)
        EXPECT_EQ(target.texture().GetPixel32(c.x, c.y), c.expected) << "pixel " << c.x << ", " << c.y;
}

TEST_F(ModelDrawing, UpIsUpAndDeformersMoveWhatIsDrawn) {
    Load(SmallModel(), {{"Body", engine::Color::Red()}, {"Hat", engine::Color::Green()}});
    // Hat sits above Body: world y 0.5..1, pixel rows 16..24.
    EXPECT_EQ(Pixel(32, 20), Green);
    // Row 44 mirrors row 20 about the centre, so an upside-down image would show the hat here.
    EXPECT_EQ(Pixel(32, 44), Blue);
    model->parameters()[model->ParameterIndex("Move")].value = 0.5f;  // one unit to the right
    // One unit is 16 pixels: Body moves from columns 24..40 to 40..56, which leaves the centre
    // empty.
    EXPECT_EQ(Pixel(32, 32), Blue);
    EXPECT_EQ(Pixel(48, 32), Red);
    model->parameters()[model->ParameterIndex("Show")].value = 0;  // the part switch hides the hat
    EXPECT_EQ(Pixel(48, 20), Blue);
}

TEST_F(ModelDrawing, FollowsTheModelsPlacement) {
    Load(SmallModel(), {{"Body", engine::Color::Red()}});
    root->transform().localPosition = {-1, 1, 0};
    root->transform().localScale = {0.5f, 0.5f, 1};
    // Body now covers world x −1.25..−0.75, y 0.75..1.25: pixels 12..20 across, rows 12..20.
    EXPECT_EQ(Pixel(16, 16), Red);
    EXPECT_EQ(Pixel(32, 32), Blue);
    // At full scale Body would reach column 24 and cover this pixel, so blue here shows that the
    // scale is applied.
    EXPECT_EQ(Pixel(22, 16), Blue);
}

struct OrderCase {
    int bodyOrder;
    int hatOrder;
    engine::Color32 front;
};

class ModelDrawOrder : public ModelDrawing, public testing::WithParamInterface<OrderCase> {};

TEST_P(ModelDrawOrder, HigherDrawOrderIsInFront) {
    nlohmann::json description = SmallModel();
    // Index 0 is Body and 2 is Hat in SmallModel's list; Arm, between them, stays without a
    // texture and is not drawn.
    description["drawables"][0]["drawOrder"] = GetParam().bodyOrder;
    description["drawables"][2]["drawOrder"] = GetParam().hatOrder;
    description["drawables"][2]["quad"] = {-0.5, -0.5, 1, 1};  // right over Body
    Load(description, {{"Body", engine::Color::Red()}, {"Hat", engine::Color::Green()}});
    EXPECT_EQ(Pixel(32, 32), GetParam().front);
}

// Ties keep file order: Hat comes after Body in the file.
INSTANTIATE_TEST_SUITE_P(Cases, ModelDrawOrder,
                         testing::Values(OrderCase{1, 0, Red}, OrderCase{1, 5, Green}, OrderCase{3, 3, Green}));

TEST_F(ModelDrawing, TranslucentTintsBlendOverWhatIsBehind) {
    Load(SmallModel(), {{"Hat", engine::Color::FromHex("FF000080")}});
    // Alpha 0x80 is 128 / 255, about one half, so red over the blue background gives roughly (128,
    // 0, 127).
    const engine::Color32 pixel = Pixel(32, 20);
    EXPECT_NEAR(pixel.r, 128, 3);
    EXPECT_NEAR(pixel.g, 0, 3);
    EXPECT_NEAR(pixel.b, 127, 3);
    model->parameters()[model->ParameterIndex("Show")].value = 0.5f;  // opacity deformers fade as well
    // The deformer's 0.5 multiplies the tint's alpha to about 0.25, and 255 × 0.25 is close to 64.
    EXPECT_NEAR(Pixel(32, 20).r, 64, 3);
}

TEST_F(ModelDrawing, TheFrameHookRendersOncePerFrameWhileTheCameraIsEnabled) {
    Load(SmallModel(), {{"Body", engine::Color::Red()}});
    // Has to be installed before the first step, since here nothing else asks for a render.
    ModelCamera::InstallFrameHook(scene.engine());
    scene.engine().Step();
    EXPECT_EQ(modelCamera->renderedFrames(), 1u);
    EXPECT_EQ(target.texture().GetPixel32(32, 32), Red);

    camera->SetEnabled(false);
    scene.engine().Step();
    EXPECT_EQ(modelCamera->renderedFrames(), 1u);
    root->SetActive(false);  // an inactive model is not drawn
    // A direct call renders although the camera is disabled, so the count rises to 2; with the
    // model inactive only the clear colour remains.
    modelCamera->RenderNow();
    EXPECT_EQ(modelCamera->renderedFrames(), 2u);
    EXPECT_EQ(target.texture().GetPixel32(32, 32), Blue);
}

}  // namespace
}  // namespace charmodel::test
