/*
 * Runs the SDL window against a private X server and reads the outcome from its viewport, the
 * backend, Screen, Input and Application. The suite starts the server and sets the SDL hints once,
 * before a window exists; each fixture test then opens its own window over a tiny backend that the
 * window resizes. Input tests hand made-up events to Handle and call Input::BeginFrame before
 * reading, while resize tests pump real server events. Input is global, so it is reset around each
 * fixture test.
 */
#include "XvfbServer.h"

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/media/StartupError.h"
#include "engine/render/Font.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/TextShaper.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

// Under LeakSanitizer: D-Bus, which SDL's video start connects to, keeps its
// connection's buffers for the whole process.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer finds this function by name at run time. Each line it returns has the form
    // leak:pattern and drops leaks whose stack mentions that module.
    return "leak:libdbus-1.so\n";
}

namespace engine {
namespace {

// Real windows on a private Xvfb server, through SDL's X11 driver.
class RenderSdlWindow : public ::testing::Test {
protected:
    // The server must be up and DISPLAY exported before the first window starts SDL's video, which
    // connects to the display named there.
    static void SetUpTestSuite()
    {
        xvfb_ = std::make_unique<XvfbServer>();
        ::setenv("DISPLAY", xvfb_->display().c_str(), 1);
        // Override priority makes the hint win over an SDL_VIDEODRIVER variable set in the
        // caller's environment.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
        // Whatever SDL_RENDER_DRIVER says: Xvfb's GL is Mesa's software
        // driver, whose one-time allocations LeakSanitizer reports once it
        // is unloaded, so these windows stay on SDL's software renderer.
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
        // Without this SDL may still go through an accelerated renderer to show a window surface,
        // which would bring the GL driver back in.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    }
    static void TearDownTestSuite()
    {
        // Hints belong to the whole process, so they are cleared for tests outside this fixture.
        // The server goes last, when the windows are closed.
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        xvfb_.reset();
    }

    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    // Positions are window pixels counted from the top left, as SDL reports them. The type decides
    // which member of the SDL_Event union is read, so it has to match the member filled in here.
    static SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y)
    {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        return event;
    }

    static SDL_Event MouseMotion(int x, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }

    static SDL_Event WindowEvent(Uint8 what)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    }

    // Searches by finger id, so tests don't depend on the order in which Input lists its touches.
    // An absent id records a failure and yields a default touch; ASSERT macros can't be used in a
    // function that returns a value.
    static Touch TouchWithId(int fingerId)
    {
        for (int i = 0; i < Input::touchCount(); ++i) {
            if (Input::GetTouch(i).fingerId == fingerId) {
                return Input::GetTouch(i);
            }
        }
        ADD_FAILURE() << "no touch " << fingerId;
        return {};
    }

    // The X server answers a resize with an event; pump until the frame follows.
    static void ResizeAndWait(SdlWindow& window, int width, int height, RectInt expected)
    {
        // Here width and height are the window's size, while expected is the frame inside it after
        // letterboxing.
        SDL_SetWindowSize(window.sdlWindow(), width, height);
        // At most 200 rounds of 5 ms, about a second. Running out is not reported here, so callers
        // check the viewport themselves.
        for (int attempt = 0; attempt < 200 && window.viewport() != expected; ++attempt) {
            SDL_Delay(5);
            window.PumpEvents();
        }
    }

    static std::unique_ptr<XvfbServer> xvfb_;
    // Starts at 10 by 10, unlike the frames expected below, so a matching size proves that the
    // window resized it. As a fixture member it outlives the windows made in test bodies, which
    // work on it by reference.
    SoftwareRenderBackend backend_{10, 10};
};

std::unique_ptr<XvfbServer> RenderSdlWindow::xvfb_;

TEST_F(RenderSdlWindow, FrameKeepsThePortraitAspectAndIsLetterboxed)
{
    // 405 / 720 is exactly 9 / 16, so the first frame fills the window and has no bars.
    SdlWindow window(backend_, WindowOptions{"test", 405, 720, 9.0f / 16.0f});
    EXPECT_EQ(window.viewport(), (RectInt{0, 0, 405, 720}));
    EXPECT_EQ(backend_.frameWidth(), 405);
    EXPECT_EQ(backend_.frameHeight(), 720);
    EXPECT_EQ(Screen::width(), 405);
    EXPECT_EQ(Screen::height(), 720);

    struct Case {
        int width, height;
        RectInt viewport;
    };
    // At 800 by 720 the height limits the frame: 720 * 9 / 16 = 405 wide, and (800 - 405) / 2 =
    // 197.5 is cut to 197. At 405 by 900 the width limits it: 720 high, with (900 - 720) / 2 = 90
    // above.
    const Case cases[] = {
        {800, 720, {197, 0, 405, 720}},  // wide: bars left and right
        {405, 900, {0, 90, 405, 720}},   // tall: bars above and below
        {270, 480, {0, 0, 270, 480}},    // smaller, same aspect: no bars
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The cases share one window and neighbouring cases expect different viewports, so the
        // wait can't end early on the previous one.
        ResizeAndWait(window, c.width, c.height, c.viewport);
        EXPECT_EQ(window.viewport(), c.viewport);
        EXPECT_EQ(backend_.frameWidth(), c.viewport.width);
        EXPECT_EQ(backend_.frameHeight(), c.viewport.height);
        EXPECT_EQ(Screen::width(), c.viewport.width);
        EXPECT_EQ(Screen::height(), c.viewport.height);
    }
}

// The same drawing, once into a window and once headless: the window shows
// exactly the headless pixels inside the letterbox and black bars around.
TEST_F(RenderSdlWindow, WindowShowsTheHeadlessPixels)
{
    const Font font = Font::Load();
    TextShaper shaper(font);
    // One texel is half transparent, so blending of textured quads is compared as well as plain
    // copying.
    Texture2D checker(2, 2);
    checker.SetPixel32(0, 0, {0, 255, 0, 255});
    checker.SetPixel32(1, 1, {0, 255, 0, 255});
    checker.SetPixel32(1, 0, {200, 0, 255, 128});
    checker.SetPixel32(0, 1, {0, 0, 255, 255});
    checker.Apply();
    TextStyle style;
    style.fontSize = 24;
    style.color = Color{1, 1, 1, 1};
    // Laid out once and drawn by both backends, so a difference can't come from the layout.
    const auto text = shaper.Layout("你好 Tobrin", style, {200, 40});
    auto draw = [&](RenderBackend& backend) {
        // A see-through background: the window shows its colours, not a blend.
        backend.BeginFrame(Color{0.1f, 0.2f, 0.3f, 0.6f});
        backend.DrawQuad(nullptr, {0, 0, 1, 1}, Rect{10, 10, 120, 90}, Color{1, 0, 0, 1});
        backend.DrawQuad(nullptr, {0, 0, 1, 1}, Rect{60, 50, 120, 90}, Color{1, 1, 1, 0.5f});
        backend.DrawQuad(&checker, {0, 0, 1, 1}, Rect{20, 200, 150, 150}, Color{1, 1, 1, 1});
        backend.DrawText(*text, {10, 400}, Color{1, 1, 1, 1});
        backend.EndFrame();
    };

    SdlWindow window(backend_, WindowOptions{"test", 405, 720, 9.0f / 16.0f});
    // (500 - 405) / 2 = 47.5 is cut to 47, which leaves an uneven 48 pixel bar on the right.
    ResizeAndWait(window, 500, 720, {47, 0, 405, 720});
    // Stops the test here if the resize failed, since the pixel comparison below relies on the
    // offset of 47.
    ASSERT_EQ(window.viewport(), (RectInt{47, 0, 405, 720}));
    draw(backend_);
    window.Present();
    const Texture2D shown = window.ReadWindowPixels();

    // The same size as the frame in the window, so pixels compare one to one without scaling.
    SoftwareRenderBackend headless(405, 720);
    draw(headless);
    const Texture2D expected = headless.ReadPixels();

    ASSERT_EQ(shown.width(), 500);
    ASSERT_EQ(shown.height(), 720);
    // Differences are counted instead of checked one by one; 360,000 pixels could otherwise flood
    // the log with failures.
    int different = 0;
    for (int y = 0; y < 720; ++y) {
        for (int x = 0; x < 500; ++x) {
            const Color32 got = shown.GetPixel32(x, y);
            const bool inFrame = x >= 47 && x < 47 + 405;
            Color32 want = inFrame ? expected.GetPixel32(x - 47, y) : Color32{0, 0, 0, 255};
            // The background has alpha 0.6 in the headless image, but the pixels read from the
            // window are expected to be opaque.
            want.a = 255;
            different += got == want ? 0 : 1;
        }
    }
    EXPECT_EQ(different, 0);
    // The scene is not trivially uniform: the red quad is there.
    EXPECT_EQ(shown.GetPixel32(47 + 15, 15), (Color32{255, 0, 0, 255}));
}

// No display and no driver asked for, as when the app is started from a
// plain console: SDL would fall back to a driver that shows nothing.
TEST(RenderSdlWindowStart, WithoutADisplayIsAStartupErrorNamingTheWayOut)
{
    const char* display = std::getenv("DISPLAY");
    // Copied before unsetenv, which may invalidate the pointer from getenv. Afterwards the pointer
    // serves just as a flag for whether there was a value to restore.
    const std::string saved = display ? display : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    // A driver can be requested by hint as well as through the environment, so both ways are
    // cleared.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SoftwareRenderBackend backend(10, 10);
    try {
        SdlWindow window(backend);
        // Naming the driver in the message tells which fallback SDL picked if a window does open.
        FAIL() << "a window opened without a display, on " << SDL_GetCurrentVideoDriver();
    } catch (const StartupError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("no display"), std::string::npos) << message;
        EXPECT_NE(message.find("--headless"), std::string::npos) << message;
    }
    // A constructor that throws gets no destructor call, so the failed start itself has to shut
    // SDL's video down again.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    if (display) {
        ::setenv("DISPLAY", saved.c_str(), 1);
    }
}

TEST_F(RenderSdlWindow, LeftButtonIsTouchZeroInBottomLeftPixels)
{
    SdlWindow window(backend_, WindowOptions{"test", 405, 720, 9.0f / 16.0f});
    window.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200));
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Touches count y from the bottom: 720 - 200 = 520. With no bars, x stays as it is.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{100, 520}));

    window.Handle(MouseMotion(110, 210));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{110, 510}));

    window.Handle(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, 210));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    // Motion without a button pressed is no touch.
    window.Handle(MouseMotion(50, 50));
    Input::BeginFrame();
    // The ended touch was reported in the frame before; two frames later it is gone, and the loose
    // motion has started no new one.
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(RenderSdlWindow, RightButtonDragMirrorsASecondFingerForPinching)
{
    SdlWindow window(backend_, WindowOptions{"test", 405, 720, 9.0f / 16.0f});
    window.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 200, 300));
    Input::BeginFrame();
    // A single right press puts down two fingers at once. They start from the press point, here y
    // 720 - 300 = 420.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(TouchWithId(1).position, (Vector2{200, 420}));

    window.Handle(MouseMotion(230, 280));
    Input::BeginFrame();
    EXPECT_EQ(TouchWithId(0).position, (Vector2{230, 440}));
    // Finger 1 mirrors finger 0 through the press point (200, 420): 2 * 200 - 230 = 170 and 2 *
    // 420 - 440 = 400.
    EXPECT_EQ(TouchWithId(1).position, (Vector2{170, 400}));

    window.Handle(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 230, 280));
    Input::BeginFrame();
    EXPECT_EQ(TouchWithId(0).phase, TouchPhase::Ended);
    EXPECT_EQ(TouchWithId(1).phase, TouchPhase::Ended);
}

TEST_F(RenderSdlWindow, FingersTextAndKeysReachInput)
{
    SdlWindow window(backend_, WindowOptions{"test", 405, 720, 9.0f / 16.0f});
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.5f;
    // SDL gives finger positions as fractions of the window, from 0 to 1, with y running down.
    finger.tfinger.y = 0.25f;
    window.Handle(finger);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "你好");
    window.Handle(text);
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::strcpy(editing.edit.text, "ni");
    window.Handle(editing);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    window.Handle(key);

    // The four events were handled before this one BeginFrame, so a single frame has to carry them
    // all.
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    // SDL's finger id 77 becomes 2, because 0 and 1 are used by the mouse's fingers.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 202.5f, 0.01);
    // (1 - 0.25) * 720 = 540, again counted from the bottom; x is 0.5 * 405 = 202.5.
    EXPECT_NEAR(Input::GetTouch(0).position.y, 540.0f, 0.01);
    EXPECT_EQ(Input::inputString(), "你好");
    // Text still being composed is kept apart from the committed text in inputString.
    EXPECT_EQ(Input::compositionString(), "ni");
    EXPECT_TRUE(Input::GetKeyDown(Key::Backspace));
}

TEST_F(RenderSdlWindow, MinimiseRestorePausesAndCloseQuits)
{
    SdlWindow window(backend_, WindowOptions{"test", 405, 720, 9.0f / 16.0f});
    std::vector<bool> pauses;
    window.SetPauseHandler([&pauses](bool paused) { pauses.push_back(paused); });
    window.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    window.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    window.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    window.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    // Four events but two calls: the handler hears about a change of state, not about repeated
    // events.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

    // The flag is global, so it is checked first to show that the close event is what sets it.
    EXPECT_FALSE(Application::isQuitting());
    window.Handle(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(Application::isQuitting());
}

} // namespace
} // namespace engine
