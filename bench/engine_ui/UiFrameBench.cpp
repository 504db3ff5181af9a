// One frame of a 500-element canvas (texts with Chinese, images and buttons
// under nested canvas groups and layout groups): update, layout and headless
// render. Once with every text changed and every layout dirty, once with one
// text changed, once with nothing changed (the frame is left as drawn), and
// once with nothing changed but drawn again all the same, which shows what the
// text, layout and mesh caches alone save.

#include "engine/core/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture2D.h"
#include "engine/render/Font.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/render/TextShaper.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasFrameRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int ScreenWidth = 720;
constexpr int ScreenHeight = 1560;
constexpr int WindowColumns = 2;
constexpr int WindowRows = 5;
constexpr int RowsPerWindow = 10;
// Each row: background, icon, label, button and the button's caption.
constexpr int ElementsPerRow = 5;
constexpr int Elements = WindowColumns * WindowRows * RowsPerWindow * ElementsPerRow;
static_assert(Elements == 500);

// A phone-sized canvas seen through an orthographic UI camera, its windows
// laid out in a grid, each window a canvas group holding a list (a second,
// nested canvas group) of rows placed by layout groups.
class BenchCanvas {
public:
    BenchCanvas()
        : font_(Font::Load()), shaper_(font_), backend_(ScreenWidth, ScreenHeight),
          frames_(backend_, Color{0.1f, 0.1f, 0.12f, 1})
    {
        Screen::SetSize(ScreenWidth, ScreenHeight);
        Text::SetDefaultShaper(&shaper_);
        GameObject& eye = scene().CreateGameObject("UICamera");
        eye.transform().localPosition = Vector3{0, 0, 10};
        Camera& camera = eye.AddComponent<Camera>();
        camera.orthographicSize = ScreenHeight / 2.0f;
        GameObject& root = scene().CreateGameObject("Canvas", nullptr, TransformKind::Rect);
        canvas_ = &root.AddComponent<Canvas>();
        canvas_->worldCamera = Ref<Camera>(camera);
        canvas_->AlignToScreen();
        engine_.SetRenderHook([this] { frames_.DrawFrame(scene()); });

        icon_ = std::make_shared<Sprite>(SolidTexture(48, Color32{240, 180, 60, 255}));
        buttonFace_ = std::make_shared<Sprite>(SolidTexture(32, Color32{80, 140, 230, 255}));
        for (int column = 0; column < WindowColumns; ++column)
            for (int row = 0; row < WindowRows; ++row) AddWindow(column, row);
        SetTexts(0);
        // Rows learn their texts' heights at the widths placed in the first frame.
        engine_.StepFrames(2);
    }

    ~BenchCanvas() { Text::SetDefaultShaper(nullptr); }

    // Gives every text a value it never had and marks every layout dirty.
    void ChangeEverything()
    {
        SetTexts(++generation_);
        for (LayoutGroup* group : layouts_) group->SetDirty();
    }

    // Gives one text a value it never had, as a ticking clock does.
    void ChangeOneText()
    {
        ++generation_;
        texts_.front()->SetText(fmt::format("{:02}:{:02}", generation_ / 60 % 24, generation_ % 60));
    }

    void Step() { engine_.Step(); }
    // The next frame is drawn even if nothing changed.
    void ForceRedraw() { frames_.Invalidate(); }
    std::uint64_t drawnFrames() const { return frames_.drawnFrames(); }

    std::size_t textCount() const { return texts_.size(); }

private:
    Scene& scene() { return engine_.scene(); }

    static std::shared_ptr<Texture2D> SolidTexture(int size, Color32 color)
    {
        auto texture = std::make_shared<Texture2D>(size, size);
        texture->Fill(color);
        texture->Apply();
        return texture;
    }

    GameObject& Child(const std::string& name, Transform& parent)
    {
        return GameObject::Create(scene(), name, &parent, TransformKind::Rect);
    }

    void AddWindow(int column, int row)
    {
        constexpr float width = ScreenWidth / static_cast<float>(WindowColumns);
        constexpr float height = ScreenHeight / static_cast<float>(WindowRows);
        GameObject& window = Child(fmt::format("Window{}{}", column, row), canvas_->transform());
        RectTransform& rect = *window.rectTransform();
        rect.anchorMin = rect.anchorMax = rect.pivot = Vector2{0, 0};
        rect.sizeDelta = Vector2{width - 8, height - 8};
        rect.anchoredPosition = Vector2{column * width + 4, row * height + 4};
        window.AddComponent<CanvasGroup>().alpha = 0.95f;

        GameObject& list = Child("List", window.transform());
        RectTransform& listRect = *list.rectTransform();
        listRect.anchorMin = Vector2{0, 0};
        listRect.anchorMax = Vector2{1, 1};
        listRect.sizeDelta = Vector2{0, 0};
        list.AddComponent<CanvasGroup>().alpha = 0.9f;
        auto& listLayout = list.AddComponent<VerticalLayoutGroup>();
        listLayout.spacing = 2;
        listLayout.padding = RectOffset{4, 4, 4, 4};
        layouts_.push_back(&listLayout);
        for (int item = 0; item < RowsPerWindow; ++item) AddRow(list.transform(), item);
    }

    void AddRow(Transform& list, int item)
    {
        GameObject& row = Child(fmt::format("Row{}", item), list);
        row.AddComponent<Image>().SetColor(Color{0.2f, 0.22f, 0.3f, 1});
        auto& line = row.AddComponent<HorizontalLayoutGroup>();
        line.spacing = 6;
        line.childForceExpandWidth = false;
        line.childAlignment = TextAnchor::MiddleLeft;
        layouts_.push_back(&line);

        Child("Icon", row.transform()).AddComponent<Image>().SetSprite(icon_);

        Text& label = Child("Label", row.transform()).AddComponent<Text>();
        label.SetFontSize(20);
        label.SetAlignment(TextAnchor::MiddleLeft);
        texts_.push_back(&label);

        GameObject& buttonObject = Child("BtnOpen", row.transform());
        Image& face = buttonObject.AddComponent<Image>();
        face.SetSprite(buttonFace_);
        buttonObject.AddComponent<Button>();
        Text& caption = Child("Text", buttonObject.transform()).AddComponent<Text>();
        RectTransform& captionRect = *caption.rectTransform();
        captionRect.anchorMin = Vector2{0, 0};
        captionRect.anchorMax = Vector2{1, 1};
        captionRect.sizeDelta = Vector2{0, 0};
        caption.SetFontSize(18);
        caption.SetAlignment(TextAnchor::MiddleCenter);
        texts_.push_back(&caption);
    }

    // Labels mix Chinese, digits and a coloured rich-text span, as the app's do.
    void SetTexts(int generation)
    {
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            const int value = generation * static_cast<int>(texts_.size()) + static_cast<int>(i);
            texts_[i]->SetText(i % 2 == 0 ? fmt::format("提醒 {} <color=#E0E0E0>明天 {:02}:{:02}</color>", value,
                                                        value % 24, value % 60)
                                          : fmt::format("打开{}", value % 1000));
        }
    }

    ManualClock clock_;
    Engine engine_{clock_};
    Font font_;
    TextShaper shaper_;
    SoftwareRenderBackend backend_;
    CanvasFrameRenderer frames_;
    Canvas* canvas_ = nullptr;
    std::shared_ptr<Sprite> icon_;
    std::shared_ptr<Sprite> buttonFace_;
    std::vector<Text*> texts_;
    std::vector<LayoutGroup*> layouts_;
    int generation_ = 0;
};

void FrameEverythingChanged(benchmark::State& state)
{
    BenchCanvas canvas;
    for (auto _ : state) {
        canvas.ChangeEverything();
        canvas.Step();
    }
    state.counters["texts"] = static_cast<double>(canvas.textCount());
}

void FrameOneTextChanged(benchmark::State& state)
{
    BenchCanvas canvas;
    for (auto _ : state) {
        canvas.ChangeOneText();
        canvas.Step();
    }
    state.counters["texts"] = static_cast<double>(canvas.textCount());
}

void FrameNothingChanged(benchmark::State& state)
{
    BenchCanvas canvas;
    const std::uint64_t drawnBefore = canvas.drawnFrames();
    for (auto _ : state) canvas.Step();
    if (canvas.drawnFrames() != drawnBefore) {
        state.SkipWithError("an unchanged frame was drawn again");
    }
    state.counters["texts"] = static_cast<double>(canvas.textCount());
}

void FrameNothingChangedRedrawn(benchmark::State& state)
{
    BenchCanvas canvas;
    for (auto _ : state) {
        canvas.ForceRedraw();
        canvas.Step();
    }
    state.counters["texts"] = static_cast<double>(canvas.textCount());
}

BENCHMARK(FrameEverythingChanged)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(FrameOneTextChanged)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(FrameNothingChanged)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(FrameNothingChangedRedrawn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Prints the ratios of the changed frame to the unchanged ones after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) times_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto changed = times_.find("FrameEverythingChanged");
        if (changed == times_.end()) {
            return;
        }
        for (const char* unchanged : {"FrameOneTextChanged", "FrameNothingChanged", "FrameNothingChangedRedrawn"}) {
            const auto found = times_.find(unchanged);
            if (found != times_.end() && found->second > 0)
                GetOutputStream() << fmt::format("FrameEverythingChanged / {}: {:.2f}\n", unchanged,
                                                 changed->second / found->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
