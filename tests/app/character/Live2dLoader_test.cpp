/*
 * Checks how a model file replaces the character on screen, and how single assets are read for the
 * model runtime. The ModelLoading tests write a model and its texture into a temporary folder,
 * load it through Live2dLoader::Instance(), and then look at the controller, because its
 * Live2dTrans and its parameter and colour calls must all move to the new model together. The
 * failure test demands the opposite, that nothing moves. The BuiltinAssets cases skip the
 * controller and call BuiltinLoadAssetPath, whose result is a variant that is empty when no asset
 * can be made.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "Live2dControllerFixture.h"
#include "app/character/AutoPhysics.h"
#include "app/character/Live2dLoader.h"
#include "charmodel/Model.h"
#include "charmodel/RenderController.h"
#include "engine/core/GameObject.h"
#include "engine/media/Texture2D.h"

namespace app::charactertest {
namespace {

// Binary mode keeps a newline as the single byte given, which the exact comparisons of file
// content below depend on. Missing folders are created first, since opening a stream does not
// create them.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The whole image has one colour, so a decoded pixel can be checked wherever it lies.
void WritePng(const std::filesystem::path& file, int width, int height) {
    engine::Texture2D image(width, height);
    image.Fill(engine::Color32{200, 120, 40, 255});
    const std::vector<std::uint8_t> png = image.EncodeToPNG();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// One more parameter than the test model, so lookups that follow the new model show it.
constexpr const char* LoadedModel = R"({
  "version": 1,
  "canvas": {"width": 4, "height": 4, "pixelsPerUnit": 2},
  "parameters": [
    {"id": "A", "min": 0, "max": 1, "default": 0}, {"id": "B", "min": 0, "max": 1, "default": 0},
    {"id": "C", "min": 0, "max": 1, "default": 0}, {"id": "D", "min": -5, "max": 5, "default": 1}
  ],
  "drawables": [{"id": "Body", "texture": "tex/body.png", "drawOrder": 0, "quad": [-1, 0, 2, 2]}],
  "hitShapes": [{"id": "Body", "box": {"center": [0, 1], "size": [2, 2]}}]
})";

class ModelLoading : public Live2dControllerFixture {
protected:
    // The model names its texture as tex/body.png, relative to its own folder, so the image must
    // be written beside model.json under that path. Its 7 by 5 size is unlike the model's canvas
    // and quad, so a size taken from either of them would show.
    std::string ModelPath() {
        const std::filesystem::path folder = assetsFolder.Path() / "loaded";
        WriteFile(folder / "model.json", LoadedModel);
        WritePng(folder / "tex" / "body.png", 7, 5);
        return (folder / "model.json").string();
    }
};

TEST_F(ModelLoading, ALoadedModelTakesThePlaceOfTheCurrentOneAndTheLookupsFollowIt) {
    Launch();
    Live2dController& controller = Controller();
    // Set before loading, because the new model is placed from the centre preset. The single scale
    // of 0.75 must end up on all three axes.
    controller.PosStateConfig.CenterPos.LocalPos = engine::Vector3{0.5f, -1.5f, 0};
    controller.PosStateConfig.CenterPos.LocalScale = 0.75f;
    // Kept to check afterwards that the former model is switched off but still there to be read.
    engine::Transform& old = *controller.Live2dTrans;
    // -99 is the answer for an index the model does not have. The test model has no parameter 3,
    // while the loaded one has D there, with a default of 1.
    ASSERT_EQ(controller.GetParameters(3), -99);

    Live2dLoader::Instance().LoadModel(ModelPath());

    // Stops here on failure, since every later check would otherwise read the old model.
    ASSERT_NE(controller.Live2dTrans.Get(), &old);
    EXPECT_FALSE(old.gameObject().activeSelf());
    engine::Transform& loaded = *controller.Live2dTrans;
    EXPECT_EQ(loaded.parent(), &controller.transform());
    EXPECT_TRUE(loaded.gameObject().activeInHierarchy());
    EXPECT_EQ(loaded.localPosition, (engine::Vector3{0.5f, -1.5f, 0}));
    EXPECT_EQ(loaded.localScale, (engine::Vector3{0.75f, 0.75f, 0.75f}));

    auto* physics = loaded.gameObject().GetComponent<AutoPhysics>();
    ASSERT_NE(physics, nullptr);
    EXPECT_EQ(physics->WindYRange, (engine::Vector2{0.5f, 0.5f}));
    EXPECT_EQ(physics->WindLerpSpeed, (engine::Vector2{0.1f, 0.1f}));
    EXPECT_EQ(physics->WindXRange, (engine::Vector2{0, 0}));
    EXPECT_TRUE(physics->ctrl);

    EXPECT_FLOAT_EQ(controller.GetParameters(3), 1);
    // D ranges from -5 to 5, so 9 must arrive in the model as 5. The value is read back after one
    // frame has run.
    controller.SetParameters(3, 9);
    controller.SetDrawableColor(0, engine::Color{0, 0, 1, 1});
    tester().StepFrames(1);
    EXPECT_FLOAT_EQ(loaded.gameObject().GetComponent<charmodel::Model>()->parameters()[3].value, 5);
    auto& renderers = loaded.gameObject().GetComponent<charmodel::RenderController>()->renderers();
    EXPECT_EQ(renderers[0].color, (engine::Color{0, 0, 1, 1}));
    // Its texture was decoded at the image's own size.
    ASSERT_TRUE(renderers[0].mainTexture);
    EXPECT_EQ(renderers[0].mainTexture->width(), 7);
    EXPECT_EQ(renderers[0].mainTexture->height(), 5);
}

TEST_F(ModelLoading, APathThatYieldsNoModelChangesNothing) {
    Launch();
    // Valid JSON that gives a version but no canvas, parameters or drawables. The other path,
    // missing.json, is never written, so both a failed read and a failed build are covered.
    WriteFile(assetsFolder.Path() / "broken.json", R"({"version": 1})");
    engine::Transform& current = *Controller().Live2dTrans;
    const engine::Vector3 placed = current.localPosition;
    // The child count would reveal a half-built model left behind under the controller.
    const int children = Controller().transform().childCount();
    for (const std::filesystem::path& path :
         {assetsFolder.Path() / "missing.json", assetsFolder.Path() / "broken.json"}) {
        Live2dLoader::Instance().LoadModel(path.string());
        EXPECT_EQ(Controller().Live2dTrans.Get(), &current) << path;
        EXPECT_TRUE(current.gameObject().activeInHierarchy()) << path;
        EXPECT_EQ(current.localPosition, placed) << path;
        EXPECT_EQ(Controller().transform().childCount(), children) << path;
    }
    // Parameter 3 is still unknown, so the lookups were not moved to another model.
    EXPECT_EQ(Controller().GetParameters(3), -99);
}

// What the runtime gets back for each kind of asset.
enum class Answer { None, Bytes, Text, Texture };

struct AssetCase {
    const char* name;
    charmodel::AssetType type;
    // Relative to the test's folder, which holds just notes.txt and face.png; other names stand
    // for missing files.
    const char* file;
    Answer answer;
};

class BuiltinAssets : public ::testing::TestWithParam<AssetCase> {
protected:
    // GoogleTest builds a new fixture object for each case, so no case sees files left by another.
    testing::TempFolder folder;
};

TEST_P(BuiltinAssets, AnswerWithTheFileAsTheRuntimeAsked) {
    const AssetCase& tested = GetParam();
    // The text is not ASCII and ends in a newline, so a changed encoding or a trimmed line end
    // would break the comparison.
    WriteFile(folder.Path() / "notes.txt", "眨眼\n");
    WritePng(folder.Path() / "face.png", 9, 4);
    const std::string path = (folder.Path() / tested.file).string();

    const charmodel::Asset asset = Live2dLoader::BuiltinLoadAssetPath(tested.type, path);

    switch (tested.answer) {
        case Answer::None:
            // An asset that cannot be made comes back as the empty alternative, not as an empty
            // vector, an empty string or a null texture.
            EXPECT_TRUE(std::holds_alternative<std::monostate>(asset));
            break;
        case Answer::Bytes: {
            ASSERT_TRUE(std::holds_alternative<std::vector<std::uint8_t>>(asset));
            const auto& bytes = std::get<std::vector<std::uint8_t>>(asset);
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "眨眼\n");
            break;
        }
        case Answer::Text:
            ASSERT_TRUE(std::holds_alternative<std::string>(asset));
            EXPECT_EQ(std::get<std::string>(asset), "眨眼\n");
            break;
        case Answer::Texture: {
            ASSERT_TRUE(std::holds_alternative<std::shared_ptr<engine::Texture2D>>(asset));
            const auto& texture = std::get<std::shared_ptr<engine::Texture2D>>(asset);
            ASSERT_TRUE(texture);
            EXPECT_EQ(texture->width(), 9);
            EXPECT_EQ(texture->height(), 4);
            // The last column and row of the 9 by 4 image, so the pixels must be filled to the far
            // corner.
            EXPECT_EQ(texture->GetPixel32(8, 3), (engine::Color32{200, 120, 40, 255}));
            break;
        }
    }
}

// The None rows fail for different reasons: an existing file that is no image, files that are
// absent, and a type value the loader does not answer. The last one names an existing file, so
// only the type can be the cause.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuiltinAssets,
    ::testing::Values(AssetCase{"Bytes", charmodel::AssetType::Bytes, "notes.txt", Answer::Bytes},
                      AssetCase{"Text", charmodel::AssetType::Text, "notes.txt", Answer::Text},
                      AssetCase{"TextureAtItsOwnSize", charmodel::AssetType::Texture, "face.png", Answer::Texture},
                      AssetCase{"TextureFromNoImage", charmodel::AssetType::Texture, "notes.txt", Answer::None},
                      AssetCase{"MissingBytes", charmodel::AssetType::Bytes, "gone.bin", Answer::None},
                      AssetCase{"MissingText", charmodel::AssetType::Text, "gone.txt", Answer::None},
                      AssetCase{"OtherType", static_cast<charmodel::AssetType>(7), "notes.txt", Answer::None}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace app::charactertest
