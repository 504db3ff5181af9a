#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <date/date.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/render/TextShaper.h"
#include "engine/ui/CanvasFrameRenderer.h"
#include "platform/FakePlatform.h"

namespace engine {
class Font;
class GameObject;
class RenderBackend;
class Texture2D;
}  // namespace engine

namespace app {

// A step that cannot be done: no object at the path, a widget of the wrong kind.
class SceneTesterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SceneTesterOptions {
    int width = 720;  // screen pixels
    int height = 1560;
    std::string timeZone = "UTC";
    // Local wall time in timeZone when the run starts; the Unix epoch when unset.
    std::optional<date::local_seconds> now;
    // Links and clipboard; null uses the tester's FakePlatform.
    engine::PlatformHooks* platform = nullptr;
};

// Runs a scene headless the way a user would drive it: frames of exactly
// 1/30 s on a manual clock, taps, drags and pinches as injected touches,
// typing into fields, and reads of texts, log lines and screenshots.
// Paths are object names separated by '/', each matching at any depth below
// the previous one, so objects that only do layout may be left out.
class SceneTester {
public:
    using Builder = std::function<void(engine::Scene&)>;
    // For scenes that need more of the engine than its scene (the app's clock).
    using EngineBuilder = std::function<void(engine::Engine&)>;
    static constexpr int FramesPerSecond = 30;

    // Loads the UI font (StartupError when there is none) and builds the scene.
    explicit SceneTester(const Builder& build, SceneTesterOptions options = {});
    explicit SceneTester(const EngineBuilder& build, SceneTesterOptions options = {});
    ~SceneTester();
    SceneTester(const SceneTester&) = delete;
    SceneTester& operator=(const SceneTester&) = delete;

    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene() { return engine_->scene(); }
    engine::ManualClock& clock() { return clock_; }
    platform::FakePlatform& fakePlatform() { return fakePlatform_; }
    engine::LogCapture& log() { return log_; }
    engine::SoftwareRenderBackend& backend() { return backend_; }

    void StepFrames(int count);
    // Whole frames covering at least seconds.
    void WaitSeconds(double seconds);

    // Throws SceneTesterError naming the path when nothing matches.
    engine::GameObject& Find(std::string_view path);
    // The centre of the object's rectangle in screen pixels (origin bottom-left).
    engine::Vector2 ScreenCentre(std::string_view path);

    // Touch down and up at the object's centre, one frame each.
    void Tap(std::string_view path);
    // One finger from the object's centre moved by offset (pixels) over frames.
    void Drag(std::string_view path, engine::Vector2 offset, int frames = 10);
    // Two fingers on a horizontal line through the object's centre, their
    // distance going from fromDistance to toDistance pixels over frames.
    void Pinch(std::string_view path, float fromDistance, float toDistance, int frames = 10);
    // Focuses the input field with a tap, types text and presses Enter.
    void Type(std::string_view path, std::string_view text);

    // The text of the Text at the path (on the object, else the first below it).
    std::string ReadText(std::string_view path);
    // Whether the object at the path can be seen: active, and no canvas group on it or above it
    // faded out completely.
    bool IsShown(std::string_view path);

    // The last frame drawn.
    engine::Texture2D Screenshot();
    // Throws SceneTesterError when the file cannot be written.
    void SaveScreenshot(const std::filesystem::path& file);

    // Behind every canvas; the window run uses it too.
    static constexpr engine::Color Background{0.98f, 0.96f, 0.92f, 1};
    // The UI font, loaded once per process.
    static const engine::Font& SharedFont();

private:
    void Touch(int finger, engine::Vector2 position, bool down);
    // Ends the engine and clears what the tester set globally.
    void Release();

    engine::LogCapture log_;
    engine::ManualClock clock_;
    platform::FakePlatform fakePlatform_;
    engine::SoftwareRenderBackend backend_;
    engine::TextShaper shaper_;
    engine::CanvasFrameRenderer frames_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace app
