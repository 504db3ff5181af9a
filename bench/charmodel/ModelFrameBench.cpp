// One frame of a character model: the update (motions, look-at, physics,
// evaluation) and the headless drawing into its render texture, with one
// parameter changed every frame as the controller does. Two models: a
// synthetic one of the character's size made of meshes (15 drawables of 32
// triangles, 30 parameters, 10 deformers, 3 physics chains) drawn into
// 512 × 512, and the character the app ships drawn as the app's camera does
// (720 × 1560). The reference is a plain DrawTriangles of the same triangles,
// textures and target with no evaluation, measured in the same run; the same
// triangles drawn by the direct rasteriser are measured against it too. Heap
// allocations per frame are counted in front of the C library's allocator.

#include <cmath>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "AllocationCounter.h"
#include "charmodel/LookAtController.h"
#include "charmodel/LookTarget.h"
#include "charmodel/Model.h"
#include "charmodel/ModelCamera.h"
#include "charmodel/ModelLoader.h"
#include "charmodel/MotionAnimator.h"
#include "charmodel/PhysicsController.h"
#include "charmodel/RenderController.h"
#include "engine/core/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/FileBytes.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/render/SoftwareSurface.h"
#include "engine/render/TriangleRasterizer.h"

namespace {

using Json = nlohmann::json;
using namespace charmodel;

// With ViewHalfHeight 3 this gives 512 / 6 = 85.3 pixels per world unit, close to the 85 the
// synthetic model states for its canvas.
constexpr int TargetSide = 512;
constexpr float ViewHalfHeight = 3;  // world units: the 6-unit-high canvas fills the target
constexpr int MeshCells = 4;         // each drawable a 4 × 4 grid: 25 vertices, 32 triangles
constexpr int DrawableCount = 15;
constexpr int TextureSide = 128;
constexpr float Frame = 1.0f / 30;
const char* const ModelPath = "/bench/character.model.json";
// The app's character camera: a canvas-sized render texture over 10 world units of height.
constexpr int AppTargetWidth = 720;
constexpr int AppTargetHeight = 1560;
constexpr float AppViewHalfHeight = 5;

// Builds a flat rectangular mesh whose lower left corner is (x, y). Vertices go row by row from
// the bottom, and the index arithmetic for the triangles relies on that order.
Json GridMesh(float x, float y, float width, float height) {
    Json vertices = Json::array();
    Json uvs = Json::array();
    Json triangles = Json::array();
    for (int row = 0; row <= MeshCells; ++row) {
        for (int column = 0; column <= MeshCells; ++column) {
            const float u = static_cast<float>(column) / MeshCells;
            const float v = static_cast<float>(row) / MeshCells;
            vertices.push_back({x + u * width, y + v * height});
            // World y grows upwards and the texture's v downwards, so the bottom row gets 1 and
            // the top row 0.
            uvs.push_back({u, 1 - v});
        }
    }
    for (int row = 0; row < MeshCells; ++row) {
        for (int column = 0; column < MeshCells; ++column) {
            // A row holds MeshCells + 1 = 5 vertices. Cell row 1, column 2 starts at 1 * 5 + 2 =
            // 7, and the vertex above it is 12.
            const int at = row * (MeshCells + 1) + column;
            const int above = at + MeshCells + 1;
            // Splits the cell along its diagonal into two triangles with the same winding; for the
            // cell at 7 they are 7, 8, 13 and 7, 13, 12.
            for (int index : {at, at + 1, above + 1, at, above + 1, above}) triangles.push_back(index);
        }
    }
    return {{"vertices", vertices}, {"uvs", uvs}, {"triangles", triangles}};
}

// Wraps a single parameter in an array, because keyedBy is a list: Face below names two parameters
// in the same field.
Json Keyed(const char* param, std::vector<float> keys) { return Json::array({{{"param", param}, {"keys", keys}}}); }

// The parameters, deformers and parts a character of ours has, in round numbers.
Json CharacterModel() {
    Json model = {{"version", 1}, {"canvas", {{"width", 4}, {"height", 6}, {"pixelsPerUnit", 85}}}};
    Json parameters = Json::array();
    // Ids given here are the ones the deformers, curves, look-at and physics below refer to by
    // name, so renaming one means changing those uses too.
    const auto add = [&](std::string id, float min, float max, float def) {
        parameters.push_back({{"id", id}, {"min", min}, {"max", max}, {"default", def}});
    };
    add("AngleX", -30, 30, 0);
    add("AngleY", -30, 30, 0);
    add("AngleZ", -30, 30, 0);
    add("BodyX", -10, 10, 0);
    add("Breath", 0, 1, 0);
    add("EyeOpen", 0, 1, 1);
    add("EyeBallX", -1, 1, 0);
    add("EyeBallY", -1, 1, 0);
    add("HairFront", -30, 30, 0);
    add("HairBack", -30, 30, 0);
    add("Skirt", -30, 30, 0);
    // Only Variant0 starts at 1. It keys the Outfit opacity, whose forms run from 0 to 1, so the
    // parts under Outfit are visible by default.
    for (int i = 0; i < 4; ++i) add(fmt::format("Variant{}", i), 0, 1, i == 0 ? 1 : 0);
    // These bring the count to 30. Nothing else in this model names them.
    for (int i = 0; i < 15; ++i) add(fmt::format("Shape{}", i), 0, 1, 0.5f);
    model["parameters"] = parameters;

    // One form for each pair of AngleX and AngleY keys, 3 × 3 = 9 in all, with x changing fastest.
    // A form holds an x and a y offset for each of the 9 points of the 2 × 2 warp grid.
    Json warpForms = Json::array();
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            Json form = Json::array();
            for (int point = 0; point < 9; ++point) {
                // The middle form (x = 1, y = 1) is all zeros, so a face looking straight ahead is
                // not bent. With x = 2 and y = 0, point 5 moves by 0.05 * 2 = 0.1 across and -0.05
                // * 1 = -0.05 in height.
                form.push_back((x - 1) * 0.05f * (point % 3));
                form.push_back((y - 1) * 0.05f * (point / 3));
            }
            warpForms.push_back(form);
        }
    }
    // Parents are listed before their children, and each deformer has as many forms as its keys
    // combine to: two for two keys, three for Head, nine for Face. Keep both in step when adding a
    // key or a form.
    model["deformers"] = Json::array({
        {{"id", "Body"}, {"type", "translate"}, {"keyedBy", Keyed("BodyX", {-10, 10})}, {"forms", {{-0.3, 0}, {0.3, 0}}}},
        {{"id", "BodyAngle"}, {"type", "rotate"}, {"parent", "Body"}, {"pivot", {0, -2}},
         {"keyedBy", Keyed("AngleZ", {-30, 30})}, {"forms", {{-8}, {8}}}},
        {{"id", "Chest"}, {"type", "scale"}, {"parent", "BodyAngle"}, {"pivot", {0, -1}},
         {"keyedBy", Keyed("Breath", {0, 1})}, {"forms", {{1, 1}, {1.02, 1.03}}}},
        {{"id", "Head"}, {"type", "rotate"}, {"parent", "BodyAngle"}, {"pivot", {0, 0.8}},
         {"keyedBy", Keyed("AngleZ", {-30, 0, 30})}, {"forms", {{-10}, {0}, {10}}}},
        {{"id", "Face"}, {"type", "warp"}, {"parent", "Head"}, {"rect", {-1, 0.8, 2, 2}}, {"columns", 2}, {"rows", 2},
         {"keyedBy", {{{"param", "AngleX"}, {"keys", {-30, 0, 30}}}, {{"param", "AngleY"}, {"keys", {-30, 0, 30}}}}},
         {"forms", warpForms}},
        {{"id", "Eyes"}, {"type", "opacity"}, {"parent", "Face"}, {"keyedBy", Keyed("EyeOpen", {0, 1})}, {"forms", {{0}, {1}}}},
        {{"id", "HairFront"}, {"type", "rotate"}, {"parent", "Head"}, {"pivot", {0, 2.4}},
         {"keyedBy", Keyed("HairFront", {-30, 30})}, {"forms", {{-30}, {30}}}},
        {{"id", "HairBack"}, {"type", "rotate"}, {"parent", "Head"}, {"pivot", {0, 2.4}},
         {"keyedBy", Keyed("HairBack", {-30, 30})}, {"forms", {{-30}, {30}}}},
        {{"id", "Skirt"}, {"type", "rotate"}, {"parent", "BodyAngle"}, {"pivot", {0, -1.2}},
         {"keyedBy", Keyed("Skirt", {-30, 30})}, {"forms", {{-20}, {20}}}},
        {{"id", "Outfit"}, {"type", "opacity"}, {"parent", "Chest"}, {"keyedBy", Keyed("Variant0", {0, 1})}, {"forms", {{0}, {1}}}},
    });

    // Indexed by drawable, so it needs one deformer id for each. As drawOrder is the same index,
    // the back hair comes first in the order and the front hair last.
    const char* parents[DrawableCount] = {"HairBack", "Skirt", "Chest", "Outfit", "Outfit", "BodyAngle", "BodyAngle",
                                          "Head",     "Face",  "Eyes",  "Eyes",   "Face",   "Face",      "HairFront",
                                          "HairFront"};
    Json drawables = Json::array();
    for (int i = 0; i < DrawableCount; ++i) {
        // Four to a row. Part6 lands at x = -1.5 + 2 * 0.8 = 0.1 and y = -2.5 + 1 * 1.2 = -1.3.
        // Each mesh is 1.5 wide and high, more than either step, so neighbours overlap and pixels
        // are drawn more than once.
        const float x = -1.5f + static_cast<float>(i % 4) * 0.8f;
        const float y = -2.5f + static_cast<float>(i / 4) * 1.2f;
        // SyntheticSource stores its textures under these same names inside the model's folder, so
        // the two format strings must change together.
        drawables.push_back({{"id", fmt::format("Part{}", i)}, {"texture", fmt::format("parts/part{}.png", i)},
                             {"parent", parents[i]}, {"drawOrder", i}, {"mesh", GridMesh(x, y, 1.5f, 1.5f)}});
    }
    model["drawables"] = drawables;

    // A chain hangs as three points 0.5 apart, starting at the height of the pivot of the deformer
    // it moves. Its output parameter is the one that keys that deformer, which is how head
    // movement ends up swinging hair and skirt.
    const auto chain = [](const char* id, float x, float top, const char* output) {
        return Json{{"id", id},
                    {"points", {{x, top}, {x, top - 0.5}, {x, top - 1.0}}},
                    {"inputs", {{{"param", "AngleX"}, {"type", "x"}, {"weight", 0.02}},
                                {{"param", "AngleZ"}, {"type", "angle"}, {"weight", 1}}}},
                    {"outputs", {{{"param", output}, {"segment", 0}, {"scale", 1}}}},
                    {"wind", 4}};
    };
    model["physics"] = Json::array({chain("HairFront", 0, 2.4f, "HairFront"), chain("HairBack", 0, 2.4f, "HairBack"),
                                    chain("Skirt", 0, -1.2f, "Skirt")});
    // The factors equal the upper limits of the parameters they drive: 30 for the angles, 1 for
    // the eyeballs.
    model["lookAt"] = {{"x", {{{"param", "AngleX"}, {"factor", 30}}, {{"param", "EyeBallX"}, {"factor", 1}}}},
                       {"y", {{{"param", "AngleY"}, {"factor", 30}}, {{"param", "EyeBallY"}, {"factor", 1}}}}};
    Json curves = Json::array();
    for (const char* param : {"Breath", "EyeOpen", "AngleZ", "BodyX"}) {
        Json keys = Json::array();
        // Thirteen keys 0.25 apart end at 12 * 0.25 = 3, the length of the motion. Values
        // alternate between 0 and 0.5, and as keys 0 and 12 are both even the loop closes without
        // a jump.
        for (int k = 0; k <= 12; ++k) keys.push_back({k * 0.25, (k % 2) * 0.5});
        curves.push_back({{"param", param}, {"keys", keys}});
    }
    model["motions"] = {{"Idle", {{"length", 3}, {"loop", true}, {"curves", curves}}}};
    model["initialState"] = "Idle";
    model["hitShapes"] = Json::array({{{"id", "Head"}, {"box", {{"center", {0, 1.8}}, {"size", {1.6, 1.6}}}}}});
    return model;
}

// A target that circles, so the look-at works every frame.
class CirclingTarget : public LookTarget {
public:
    // In radians. BenchModel::Update adds 0.05 a frame, so a full circle takes about 126 frames.
    float angle = 0;
    engine::Vector3 GetPosition() override { return {std::cos(angle), std::sin(angle), 0}; }
    bool IsActive() override { return true; }
};

// Where a benchmark's model comes from and how it is seen.
struct BenchSource {
    // The loader receives this path for the model's text, so for the synthetic model it has to
    // equal ModelPath exactly.
    std::string path;
    AssetLoader loader;
    int targetWidth;
    int targetHeight;
    // Half the visible height in world units. It sets the camera and also the scale of the plain
    // draw, which keeps both at the same size on the target.
    float viewHalfHeight;
};

// Prepares the model text and its textures in memory, so loading touches no files. The loader
// captures both through shared pointers by value and stays usable after this function has
// returned.
BenchSource SyntheticSource() {
    auto text = std::make_shared<std::string>(CharacterModel().dump());
    auto textures = std::make_shared<std::map<std::string, std::shared_ptr<engine::Texture2D>>>();
    for (int i = 0; i < DrawableCount; ++i) {
        auto texture = std::make_shared<engine::Texture2D>(TextureSide, TextureSide);
        // Red differs for each part, from 40 up to 40 + 14 * 12 = 208, which still fits a byte.
        texture->Fill({static_cast<std::uint8_t>(40 + i * 12), 180, 200, 255});
        (*textures)[fmt::format("/bench/parts/part{}.png", i)] = texture;
    }
    return {ModelPath,
            [text, textures](AssetType type, const std::string& path) -> Asset {
                if (type == AssetType::Text && path == ModelPath) return *text;
                if (type == AssetType::Texture && textures->contains(path)) return textures->at(path);
                // Any other path or type gets the empty asset.
                return std::monostate{};
            },
            TargetSide, TargetSide, ViewHalfHeight};
}

// The character the app ships, seen as the app's character camera sees it.
BenchSource ShippedSource() {
    // TOBRIN_SOURCE_DIR has to be a string literal, since it is joined to the path at compile
    // time. The files are read from disk while the model loads, before anything is timed.
    return {TOBRIN_SOURCE_DIR "/assets/character/model.json",
            [](AssetType type, const std::string& path) -> Asset {
                const auto bytes = engine::ReadFileBytes(path);
                if (!bytes) return std::monostate{};
                if (type == AssetType::Text) return std::string(bytes->begin(), bytes->end());
                auto texture = std::make_shared<engine::Texture2D>(1, 1);
                // Every request that is not for text is decoded as an image. A file that cannot be
                // read or decoded yields the empty asset, as an unknown path does in the synthetic
                // loader.
                if (!texture->LoadImage(*bytes)) return std::monostate{};
                return texture;
            },
            AppTargetWidth, AppTargetHeight, AppViewHalfHeight};
}

// Owns an engine with one loaded model and a camera that draws it into its own texture. Benchmarks
// advance it by hand through Update and Draw, so no engine loop adds to the measured time.
class BenchModel {
public:
    explicit BenchModel(const BenchSource& source)
        : engine_(clock_), target_(source.targetWidth, source.targetHeight), viewHalfHeight_(source.viewHalfHeight) {
        engine::GameObject& models = engine_.scene().CreateGameObject("Models");
        root_ = ModelLoader::Load(models.transform(), source.path, source.loader);
        if (!root_) throw std::runtime_error("the benchmark model did not load: " + source.path);
        model_ = root_->GetComponent<Model>();
        animator_ = root_->GetComponent<MotionAnimator>();
        lookAt_ = root_->GetComponent<LookAtController>();
        physics_ = root_->GetComponent<PhysicsController>();
        // A model used here must come with look-at, physics and animator components, because this
        // constructor and Update use them directly.
        lookAt_->target = &look_;
        physics_->wind = {0.5f, 0.5f};
        // The last parameter is the one Update sweeps, standing for the change the controller
        // makes every frame.
        changing_ = static_cast<int>(model_->parameters().size()) - 1;

        engine::GameObject& eye = engine_.scene().CreateGameObject("ModelCamera");
        eye.transform().localPosition = {0, 0, -10};
        camera_ = &eye.AddComponent<engine::Camera>();
        camera_->orthographicSize = source.viewHalfHeight;
        camera_->targetTexture = &target_;
        camera_->clearColor = engine::Color::Clear();
        modelCamera_ = &eye.AddComponent<ModelCamera>();
        modelCamera_->modelsRoot = &models.transform();
        // Buffers fill on the first frames; later frames are what is measured.
        for (int i = 0; i < 3; ++i) {
            Update();
            Draw();
        }
    }

    // Evaluate comes last, so it sees the swept parameter together with whatever the motion,
    // look-at and physics wrote in this frame.
    void Update() {
        ++frame_;
        ModelParameter& changing = model_->parameters()[changing_];
        // Sweeps the parameter from its minimum towards its maximum in 100 steps and starts over.
        // With a range of -30 to 30, frame 75 gives -30 + 60 * 0.75 = 15. The maximum itself is
        // not reached, as the last step is 99 / 100.
        changing.value = changing.minimumValue +
                         (changing.maximumValue - changing.minimumValue) * static_cast<float>(frame_ % 100) / 100;
        look_.angle += 0.05f;
        animator_->Update(Frame);
        lookAt_->Update(Frame);
        physics_->Update(Frame);
        model_->Evaluate();
    }
    void Draw() { modelCamera_->RenderNow(); }

    const Model& model() const { return *model_; }
    const RenderController& render() const { return *root_->GetComponent<RenderController>(); }
    engine::RenderTexture& target() { return target_; }
    // Target height over visible height: 512 / 6 = 85.3 for the synthetic model, 1560 / 10 = 156
    // for the shipped one.
    float pixelsPerUnit() const { return static_cast<float>(target_.height()) / (2 * viewHalfHeight_); }
    int triangles() const {
        int count = 0;
        // Three indices make a triangle. The synthetic model gives 15 * 32 = 480.
        for (const Drawable& drawable : model_->drawables()) count += static_cast<int>(drawable.triangles.size() / 3);
        return count;
    }

private:
    // Declared before the engine, which is constructed with a reference to it; members are
    // initialised in this order.
    engine::ManualClock clock_;
    engine::Engine engine_;
    engine::RenderTexture target_;
    float viewHalfHeight_;
    engine::GameObject* root_ = nullptr;
    Model* model_ = nullptr;
    MotionAnimator* animator_ = nullptr;
    LookAtController* lookAt_ = nullptr;
    PhysicsController* physics_ = nullptr;
    engine::Camera* camera_ = nullptr;
    ModelCamera* modelCamera_ = nullptr;
    CirclingTarget look_;
    int changing_ = 0;
    long frame_ = 0;
};

using ModelGetter = BenchModel& (*)();

// Built on first use and then shared by all benchmarks of this model. Loading and warm-up stay
// outside the timed loops, while the pose and frame count carry over from one benchmark to the
// next.
BenchModel& SyntheticModel() {
    static BenchModel model(SyntheticSource());
    return model;
}

BenchModel& ShippedModel() {
    static BenchModel model(ShippedSource());
    return model;
}

// Call it after the timed loop, with the count read just before that loop. The result is an
// average per iteration over the whole process, so a fraction below 1 means an allocation that
// happens only in some frames.
void CountAllocations(benchmark::State& state, long before) {
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}

void ModelUpdate(benchmark::State& state, ModelGetter get) {
    BenchModel& model = get();
    const long before = AllocationCount();
    for (auto _ : state) model.Update();
    CountAllocations(state, before);
}

// Times the draw alone. The update has to run each time so that there is a change to draw, but it
// is kept out of the clock by the pause and out of the allocation count by reading the counter
// around Draw only.
void ModelDraw(benchmark::State& state, ModelGetter get) {
    BenchModel& model = get();
    long drawAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model.Update();  // a parameter changed: the draw evaluates again
        state.ResumeTiming();
        const long start = AllocationCount();
        model.Draw();
        drawAllocations += AllocationCount() - start;
    }
    state.counters["allocs/frame"] = static_cast<double>(drawAllocations) / static_cast<double>(state.iterations());
    state.counters["triangles"] = model.triangles();
}

// Update and draw together, with no pausing inside the loop, so this time also serves as a check
// on the two separate ones.
void ModelFrame(benchmark::State& state, ModelGetter get) {
    BenchModel& model = get();
    const long before = AllocationCount();
    for (auto _ : state) {
        model.Update();
        model.Draw();
    }
    CountAllocations(state, before);
}

// The same triangles, textures and target, drawn from vertices computed once,
// either through SDL's triangle path or straight into the target's pixels.
void DrawTrianglesOnce(benchmark::State& state, ModelGetter get, bool direct) {
    BenchModel& model = get();
    const Model& evaluated = model.model();
    const float pixelsPerUnit = model.pixelsPerUnit();
    // The camera sits at x = 0, y = 0, so the world origin falls on the middle of the target.
    const engine::Vector2 centre{model.target().width() / 2.0f, model.target().height() / 2.0f};
    std::vector<std::vector<engine::Vertex>> vertices;
    // Stored by position in the draw order, not by drawable index, so the timed loop can walk the
    // lists in sequence. The y axis is flipped on the way: on the 512 target, point (1, 1) becomes
    // about (341.3, 170.7).
    for (int index : evaluated.drawOrder()) {
        const Drawable& drawable = evaluated.drawables()[index];
        std::vector<engine::Vertex>& out = vertices.emplace_back();
        const auto points = evaluated.EvaluatedVertices(index);
        for (std::size_t v = 0; v < points.size(); ++v)
            out.push_back({{centre.x + points[v].x * pixelsPerUnit, centre.y - points[v].y * pixelsPerUnit},
                           drawable.uvs[v],
                           engine::Color::White()});
    }
    engine::SoftwareRenderBackend backend(1, 1);
    const long before = AllocationCount();
    for (auto _ : state) {
        // Both variants set and clear the target through the backend, so their times differ only
        // in how the triangles are drawn.
        backend.SetRenderTarget(&model.target());
        backend.Clear(engine::Color::Clear());
        // Left empty for the backend path. It is created anew in each iteration, so its setup
        // counts towards the direct variant's time.
        std::optional<engine::TriangleRasterizer> rasterizer;
        if (direct) rasterizer.emplace(model.target().surface().DirectTarget());
        // Position in the draw order. It must advance once per drawable in step with the loop,
        // while texture and triangles are looked up by index.
        std::size_t at = 0;
        for (int index : evaluated.drawOrder()) {
            const engine::Texture2D* texture = model.render().renderers()[index].mainTexture.get();
            const std::vector<int>& triangles = evaluated.drawables()[index].triangles;
            if (rasterizer) {
                rasterizer->DrawTriangles(texture, vertices[at++], triangles);
            } else {
                backend.DrawTriangles(texture, vertices[at++], triangles);
            }
        }
        backend.SetRenderTarget(nullptr);
    }
    CountAllocations(state, before);
    state.counters["triangles"] = model.triangles();
}

// These two wrappers fix the flag so that all five steps share one signature, which the list in
// RegisterAll needs.
void PlainDrawTriangles(benchmark::State& state, ModelGetter get) { DrawTrianglesOnce(state, get, false); }
void RasterizerDrawTriangles(benchmark::State& state, ModelGetter get) { DrawTrianglesOnce(state, get, true); }

// Names each benchmark step/model, for example ModelDraw/Shipped, and RatioReporter finds its
// times by those names. It passes the getters and not the models, so a model is loaded only when
// one of its benchmarks runs.
void RegisterAll() {
    const std::pair<const char*, ModelGetter> models[] = {{"Synthetic", &SyntheticModel}, {"Shipped", &ShippedModel}};
    for (const auto& [name, get] : models) {
        for (const auto& [step, run] :
             {std::pair{"PlainDrawTriangles", &PlainDrawTriangles}, std::pair{"RasterizerDrawTriangles", &RasterizerDrawTriangles},
              std::pair{"ModelUpdate", &ModelUpdate}, std::pair{"ModelDraw", &ModelDraw}, std::pair{"ModelFrame", &ModelFrame}}) {
            benchmark::RegisterBenchmark(fmt::format("{}/{}", step, name).c_str(), run, get)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(1.0);
        }
    }
}

// Prints each model step against the plain draw after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Prints the usual table, then keeps one time per benchmark for Finalize. The key is the
    // function name alone, without the minimum-time suffix the library adds to the printed name.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the run; otherwise the one run does.
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                times_[name] = run.GetAdjustedRealTime();
                medians_.insert(name);
            } else if (run.run_type == Run::RT_Iteration && !medians_.contains(name)) {
                times_[name] = run.GetAdjustedRealTime();
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* model : {"Synthetic", "Shipped"}) {
            const auto reference = times_.find(fmt::format("PlainDrawTriangles/{}", model));
            // No ratio is printed when the plain draw was filtered out or failed, and the check on
            // zero avoids dividing by it. A missing step is skipped in the same way below.
            if (reference == times_.end() || reference->second <= 0) continue;
            for (const char* step : {"RasterizerDrawTriangles", "ModelUpdate", "ModelDraw", "ModelFrame"}) {
                const auto found = times_.find(fmt::format("{}/{}", step, model));
                if (found != times_.end())
                    GetOutputStream() << fmt::format("{0}/{1} / PlainDrawTriangles/{1}: {2:.3f}\n", step, model,
                                                     found->second / reference->second);
            }
        }
    }

private:
    std::map<std::string, double> times_;
    std::set<std::string> medians_;
};

}  // namespace

// Initialize takes the library's own flags out of argv first, so anything left over is a mistake
// and ends the run with 1. Registration must come before the run, which only sees what is
// registered by then.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RegisterAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
