/*
 * Tests how a JSON description becomes a tree of components under the models' root, and how a bad
 * one is refused. Good models come from memory and from disk, and the components found on the root
 * are compared with the description. Each refusal case damages one thing in a good model or its
 * assets; the load must then return null, leave the models' root without children and log a single
 * error giving the reason. The last tests hand cut and oversized text straight to ModelFileReader.
 */
#include "charmodel/ModelLoader.h"

#include <functional>

#include <gtest/gtest.h>

#include "TestModel.h"
#include "charmodel/LookAtController.h"
#include "charmodel/Model.h"
#include "charmodel/ModelFileReader.h"
#include "charmodel/MotionAnimator.h"
#include "charmodel/PhysicsController.h"
#include "charmodel/RenderController.h"
#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"

namespace charmodel::test {
namespace {

using Json = nlohmann::json;

TEST(ModelLoader, BuildsEveryPartOfAGoodModel) {
    ModelScene scene;
    engine::GameObject* root = scene.Load(SmallModel());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(&root->transform().parent()->gameObject(), &scene.modelsRoot().gameObject());

    Model* model = root->GetComponent<Model>();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->parameters().size(), 9u);
    EXPECT_EQ(model->ParameterIndex("Turn"), 1);
    EXPECT_EQ(model->ParameterIndex("Nothing"), -1);
    EXPECT_FLOAT_EQ(model->parameters()[8].value, 0.5f) << "values start at their defaults";
    ASSERT_EQ(model->drawables().size(), 3u);
    EXPECT_EQ(model->DrawableIndex("Hat"), 2);
    // Deformers come parents first whatever the file's order.
    const int mover = model->DeformerIndex("Mover");
    const int turner = model->DeformerIndex("Turner");
    EXPECT_LT(mover, turner);
    // Parent links are indices into the sorted list, so sorting has to renumber them, both between
    // deformers and from drawables to deformers.
    EXPECT_EQ(model->deformers()[turner].parent, mover);
    EXPECT_EQ(model->drawables()[1].parentDeformer, turner);
    // The entries are drawable indices: Hat, index 2, comes first in the order although it is last
    // in the list.
    EXPECT_EQ(model->drawOrder(), (std::vector<int>{2, 0, 1}));

    RenderController* render = root->GetComponent<RenderController>();
    ASSERT_NE(render, nullptr);
    ASSERT_EQ(render->renderers().size(), 3u);
    // Compares pointers, so the renderer must hold the very texture the loader handed out and not
    // a copy. The next check shows two drawables sharing one.
    EXPECT_EQ(render->renderers()[0].mainTexture, scene.assets.textures.at("/models/small/textures/white.png"));
    EXPECT_EQ(render->renderers()[1].mainTexture, render->renderers()[0].mainTexture);
    EXPECT_EQ(render->renderers()[2].color, engine::Color::FromHex("FF000080"));

    ASSERT_NE(root->GetComponent<PhysicsController>(), nullptr);
    EXPECT_EQ(root->GetComponent<PhysicsController>()->chains().size(), 1u);
    ASSERT_NE(root->GetComponent<LookAtController>(), nullptr);
    ASSERT_NE(root->GetComponent<MotionAnimator>(), nullptr);
    // The initial state is already current right after loading, before any update has run.
    EXPECT_EQ(root->GetComponent<MotionAnimator>()->currentState(), "Idle");
    EXPECT_TRUE(root->GetComponent<MotionAnimator>()->HasState("Wave"));

    engine::Transform* hit = root->transform().Find("BodyHit");
    ASSERT_NE(hit, nullptr);
    auto* box = hit->gameObject().GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->layer, 10);
}

TEST(ModelLoader, AsksForEachTextureOnceRelativeToTheModelFile) {
    ModelScene scene;
    ASSERT_NE(scene.Load(SmallModel()), nullptr);
    // The whole list is compared, so order counts too: the model file first, then the textures.
    // white.png serves two drawables and is still asked for once.
    EXPECT_EQ(scene.assets.requested, (std::vector<std::string>{ModelPath, "/models/small/textures/white.png",
                                                                "/models/small/textures/hat.png"}));
}

// A loader over the real file system, decoding PNGs as the app does.
Asset ReadFromDisk(AssetType type, const std::string& path) {
    const auto bytes = engine::ReadFileBytes(path);
    // An empty monostate is how the callback says that it has nothing to give; a picture that does
    // not decode is answered in the same way below.
    if (!bytes) return std::monostate{};
    if (type == AssetType::Text) return std::string(bytes->begin(), bytes->end());
    if (type == AssetType::Bytes) return *bytes;
    // The 1 x 1 size is only a start. LoadImage replaces it with the image's own, which the test
    // below sees as a width of 8.
    auto texture = std::make_shared<engine::Texture2D>(1, 1);
    if (!texture->LoadImage(*bytes)) return std::monostate{};
    return texture;
}

TEST(ModelLoader, LoadsACommittedModelFromDisk) {
    ModelScene scene;
    // The macro has to expand to a quoted string, since the compiler joins it to the literal that
    // follows.
    const std::string path = TOBRIN_SOURCE_DIR "/tests/charmodel/fixtures/tiny/tiny.model.json";
    engine::GameObject* root = ModelLoader::Load(scene.modelsRoot(), path, ReadFromDisk);
    ASSERT_NE(root, nullptr);
    // Only the last extension is dropped from the file name, so "tiny.model.json" gives
    // "tiny.model".
    EXPECT_EQ(root->name, "tiny.model");
    const auto& renderers = root->GetComponent<RenderController>()->renderers();
    ASSERT_EQ(renderers.size(), 2u);
    // Both textures are checked before use, because the lines below dereference them.
    ASSERT_TRUE(renderers[0].mainTexture && renderers[1].mainTexture);
    EXPECT_EQ(renderers[0].mainTexture->width(), 8) << "decoded at the image's own size";
    EXPECT_EQ(renderers[1].mainTexture->height(), 2);
    EXPECT_EQ(renderers[1].mainTexture->GetPixel32(0, 0), (engine::Color32{0, 0, 255, 255}));
}

// One way to spoil a good model. Each case edits its own fresh description, so the damage does not
// add up from case to case.
struct Refusal {
    const char* name;
    std::function<void(Json&)> damage;
    const char* reason;  // part of the log line
};

// Erasing a key that is not there does nothing. A misspelt key would leave the model good, and the
// case would fail because the load succeeds.
void Remove(Json& object, const char* key) { object.erase(key); }

// The edits reach into the small model by index and so lean on its order: deformers[1] must have
// two forms of two numbers, deformers[2] must be Switch, and drawables[0] must be a quad.
// Reordering that model means changing these cases.
const Refusal Refusals[] = {
    {"WrongVersion", [](Json& m) { m["version"] = 2; }, "version 2 is not supported"},
    {"NoParameters", [](Json& m) { Remove(m, "parameters"); }, "has no \"parameters\""},
    {"ParameterNotANumber", [](Json& m) { m["parameters"][0]["max"] = "one"; }, "parameters[0].max is not a number"},
    {"DefaultOutsideRange", [](Json& m) { m["parameters"][0]["default"] = 2; }, "needs min <= default <= max"},
    {"DuplicateParameter", [](Json& m) { m["parameters"][1]["id"] = "Move"; }, "parameter \"Move\" is listed twice"},
    {"DeformerUnknownParameter", [](Json& m) { m["deformers"][1]["keyedBy"][0]["param"] = "Nope"; },
     "unknown parameter \"Nope\""},
    {"DeformerUnknownType", [](Json& m) { m["deformers"][1]["type"] = "shear"; }, "unknown type \"shear\""},
    {"DeformerUnknownParent", [](Json& m) { m["deformers"][0]["parent"] = "Ghost"; }, "unknown parent \"Ghost\""},
    {"DeformerCycle", [](Json& m) { m["deformers"][1]["parent"] = "Turner"; }, "a cycle of parents"},
    {"DeformerSelfParent", [](Json& m) { m["deformers"][2]["parent"] = "Switch"; }, "a cycle of parents"},
    {"FormWrongLength", [](Json& m) { m["deformers"][1]["forms"][0] = Json::array({0}); }, "forms[0] needs 2 numbers"},
    {"FormCountWrong", [](Json& m) { m["deformers"][1]["forms"].push_back(Json::array({0, 0})); }, "needs 2 forms"},
    {"KeysNotAscending", [](Json& m) { m["deformers"][1]["keyedBy"][0]["keys"] = Json::array({1, 0}); },
     "not strictly ascending"},
    {"DrawableParentNotFound", [](Json& m) { m["drawables"][0]["parent"] = "Nowhere"; },
     "unknown parent deformer \"Nowhere\""},
    {"DrawableWithoutShape", [](Json& m) { Remove(m["drawables"][0], "quad"); }, "needs either \"quad\" or \"mesh\""},
    {"MeshIndexOutside",
     [](Json& m) {
         // The quad goes first, so that the mesh is the drawable's only shape and the refusal has
         // to come from its indices.
         m["drawables"][0].erase("quad");
         // Three vertices allow the indices 0 to 2, so 3 is the first one outside.
         m["drawables"][0]["mesh"] = Json::parse(R"({"vertices":[[0,0],[1,0],[0,1]],"uvs":[[0,0],[1,0],[0,1]],"triangles":[0,1,3]})");
     },
     "index outside the vertices"},
    {"BadColour", [](Json& m) { m["drawables"][0]["color"] = "red"; }, "is not a colour"},
    {"AbsurdCanvas", [](Json& m) { m["canvas"]["width"] = 1e7; }, "canvas.width is"},
    {"VertexFarOutside", [](Json& m) { m["drawables"][0]["quad"][0] = 5000; }, "lies far outside the canvas"},
    {"TooManyParameters",
     [](Json& m) {
         // The small model has 9 parameters, so 1100 more make the 1109 in the message. Each added
         // one is valid and has an id of its own, which leaves the count as the only thing wrong.
         for (int i = 0; i < 1100; ++i) m["parameters"].push_back({{"id", "P" + std::to_string(i)}, {"min", 0}, {"max", 1}, {"default", 0}});
     },
     "parameters has 1109 entries"},
    {"CurveUnknownParameter", [](Json& m) { m["motions"]["Idle"]["curves"][0]["param"] = "Gone"; },
     "unknown parameter \"Gone\""},
    {"CurveKeyAfterLength", [](Json& m) { m["motions"]["Idle"]["curves"][0]["keys"][2][0] = 9; }, "keys time is 9"},
    {"UnknownNextMotion", [](Json& m) { m["motions"]["Nod"]["next"] = "Sleep"; }, "unknown motion \"Sleep\""},
    {"UnknownInitialState", [](Json& m) { m["initialState"] = "Sleep"; }, "initialState \"Sleep\" is not a motion"},
    {"LookAtUnknownParameter", [](Json& m) { m["lookAt"]["x"][0]["param"] = "Eyes"; }, "unknown parameter \"Eyes\""},
    {"PhysicsOutputSegmentMissing", [](Json& m) { m["physics"][0]["outputs"][0]["segment"] = 2; },
     "segment the chain does not have"},
    {"PhysicsUnknownInputType", [](Json& m) { m["physics"][0]["inputs"][0]["type"] = "spin"; },
     "unknown input type \"spin\""},
    {"HitShapeLayerOutOfRange", [](Json& m) { m["hitShapes"][0]["layer"] = 40; }, "layer must be 0..31"},
    {"HitShapeTwoShapes", [](Json& m) { m["hitShapes"][0]["circle"] = {{"center", {0, 0}}, {"radius", 1}}; },
     "exactly one of"},
};

class ModelLoaderRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(ModelLoaderRefusal, LogsWhyAndBuildsNothing) {
    ModelScene scene;
    Json description = SmallModel();
    GetParam().damage(description);
    // Capture begins after the description is ready and just before the load, so the single line
    // counted below comes from the load.
    engine::LogCapture log;
    EXPECT_EQ(scene.Load(description), nullptr);
    // A refusal must not leave a half-built object behind under the models' root.
    EXPECT_EQ(scene.modelsRoot().childCount(), 0);
    // Fatal on a mismatch, because the checks below read the first line. It also means that one
    // fault is reported once and not again by each caller.
    ASSERT_EQ(log.ErrorLines().size(), 1u);
    EXPECT_NE(log.ErrorLines()[0].find("Model file \"/models/small/small.model.json\" refused: "), std::string::npos)
        << log.ErrorLines()[0];
    EXPECT_NE(log.ErrorLines()[0].find(GetParam().reason), std::string::npos) << log.ErrorLines()[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, ModelLoaderRefusal, testing::ValuesIn(Refusals),
                         [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

// Here damage changes what the loader callback finds, not the description: text that is gone,
// empty or not a JSON object, and textures that are absent or null.
struct FileRefusal {
    const char* name;
    std::function<void(MemoryAssets&)> damage;
    const char* reason;
};

const FileRefusal FileRefusals[] = {
    {"MissingFile", [](MemoryAssets& a) { a.texts.clear(); }, "the file is missing or empty"},
    {"EmptyFile", [](MemoryAssets& a) { a.texts[ModelPath] = ""; }, "the file is missing or empty"},
    {"NotJson", [](MemoryAssets& a) { a.texts[ModelPath] = "{\"version\": 1,"; }, "the text is not JSON"},
    {"NotAnObject", [](MemoryAssets& a) { a.texts[ModelPath] = "[1, 2]"; }, "the file is not a JSON object"},
    {"MissingTexture", [](MemoryAssets& a) { a.textures.erase("/models/small/textures/hat.png"); },
     "texture \"/models/small/textures/hat.png\" of drawable \"Hat\" is missing or does not decode"},
    {"NullTexture", [](MemoryAssets& a) { a.textures["/models/small/textures/white.png"] = nullptr; },
     "texture \"/models/small/textures/white.png\" of drawable \"Body\""},
};

class ModelLoaderFileRefusal : public testing::TestWithParam<FileRefusal> {};

TEST_P(ModelLoaderFileRefusal, LogsWhyAndBuildsNothing) {
    ModelScene scene;
    // The good text is stored before the damage, since several cases clear it or write over it.
    scene.assets.texts[ModelPath] = SmallModel().dump();
    GetParam().damage(scene.assets);
    engine::LogCapture log;
    // Goes to ModelLoader directly, because scene.Load takes a description and could not stand for
    // a file that is missing or is not JSON.
    EXPECT_EQ(ModelLoader::Load(scene.modelsRoot(), ModelPath, scene.assets.Loader()), nullptr);
    EXPECT_EQ(scene.modelsRoot().childCount(), 0);
    ASSERT_EQ(log.ErrorLines().size(), 1u);
    EXPECT_NE(log.ErrorLines()[0].find(GetParam().reason), std::string::npos) << log.ErrorLines()[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, ModelLoaderFileRefusal, testing::ValuesIn(FileRefusals),
                         [](const testing::TestParamInfo<FileRefusal>& info) { return info.param.name; });

TEST(ModelFileReader, AFileCutAfterAnyByteIsRefusedSafely) {
    const std::string text = SmallModel().dump();
    // Each cut is refused with an error line, so with the echo on there would be one for every
    // byte of the model.
    engine::Log::SetEchoToStderr(false);
    int accepted = 0;
    // Runs from the empty text to one byte short of the whole. dump() ends on the closing brace
    // with no newline after it, so each shorter piece is incomplete JSON.
    for (std::size_t length = 0; length < text.size(); ++length)
        accepted += ModelFileReader::Read(std::string_view(text).substr(0, length), ModelFolder, ModelPath) ? 1 : 0;
    // The echo setting is shared by the whole process, so it is put back before the checks and
    // before other tests run.
    engine::Log::SetEchoToStderr(true);
    EXPECT_EQ(accepted, 0);
    // The uncut text must still be read, which shows that the cut was the ground for refusal and
    // not the model.
    EXPECT_TRUE(ModelFileReader::Read(text, ModelFolder, ModelPath).has_value());
}

TEST(ModelFileReader, RefusesAFileOfAbsurdSize) {
    std::string text = SmallModel().dump();
    // 32u << 20 is 32 MiB, and the padding takes the text one byte past it. Spaces after the
    // closing brace are legal JSON, so size is the only thing wrong. The subtraction is unsigned
    // and needs a model smaller than the limit.
    text.append((32u << 20) - text.size() + 1, ' ');
    engine::LogCapture log;
    EXPECT_FALSE(ModelFileReader::Read(text, ModelFolder, ModelPath).has_value());
    EXPECT_TRUE(log.Contains("larger than 32 MiB"));
}

}  // namespace
}  // namespace charmodel::test
