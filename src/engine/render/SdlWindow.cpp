/*
 * Shows the software backend's frame in a desktop window and turns SDL events into calls on Input,
 * Screen and Application. PumpEvents drains the queue through Handle, which passes window, mouse
 * and finger events to their own handlers. UpdateViewport refreshes the letterbox that both
 * drawing and pointer positions rely on, so it has to run whenever the window's size changes.
 * Compose paints the frame between the bars; Present then shows the result, and ReadWindowPixels
 * reads it back instead.
 */
#include "engine/render/SdlWindow.h"

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/media/StartupError.h"
#include "engine/render/ArrowTilt.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace engine {

namespace {

constexpr int MouseFinger = 0;
// The second finger of a two-finger gesture made with the mouse.
constexpr int MirrorFinger = 1;
constexpr int FirstTouchFinger = 2;  // real touches never collide with the mouse's

// Works on key codes, so letters follow the keyboard layout, and the left and right variants of a
// modifier become one key. Keys not listed give nullopt and are ignored by Handle; typed
// characters arrive separately as text input.
std::optional<Key> KeyOf(SDL_Keycode code)
{
    switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_TAB: return Key::Tab;
    case SDLK_a: return Key::A;
    case SDLK_c: return Key::C;
    case SDLK_v: return Key::V;
    case SDLK_x: return Key::X;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return Key::Control;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return Key::Shift;
    default:
        return std::nullopt;
    }
}

bool IsInvisibleDriver(const char* driver)
{
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

} // namespace

SdlWindow::SdlWindow(SoftwareRenderBackend& backend, WindowOptions options)
    : backend_(backend), options_(std::move(options))
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw StartupError(fmt::format("The window cannot open: {}. A desktop session (X11 or Wayland) is needed; "
                                       "run with --headless without one.",
                                       SDL_GetError()));
    }
    // Without a display SDL falls back to a driver that shows nothing; an
    // invisible window that runs forever is worse than a clear failure.
    if (!SDL_GetHint(SDL_HINT_VIDEODRIVER) && IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        // A constructor that throws gets no destructor call, so the subsystems are released here
        // by hand. A hidden driver requested through the hint or the environment does not reach
        // this branch.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw StartupError("The window cannot open: no display found (DISPLAY and WAYLAND_DISPLAY are unset). "
                           "A desktop session (X11 or Wayland) is needed; run with --headless without one.");
    }
    // The frame is already drawn in software at the window's size, so a GPU renderer
    // would only copy it; where no GPU driver exists (Xvfb, plain VMs) Mesa's JIT
    // rasteriser then costs more memory and CPU than the app itself.
    // SDL_RENDER_DRIVER in the environment still wins.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    // SDL's software renderer draws through the window surface, which SDL may itself speed up with
    // a GPU renderer; this keeps that from bringing the cost back.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_) {
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
    }
    if (!window_ || !renderer_) {
        // Copied before the cleanup, because later SDL calls can replace the error text.
        const std::string error = SDL_GetError();
        if (window_) {
            SDL_DestroyWindow(window_);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw StartupError(fmt::format("The window cannot open: {}", error));
    }
    SDL_StartTextInput();
    // Gives the backend and Screen their real size before the first frame, without waiting for a
    // size event.
    UpdateViewport();
}

SdlWindow::~SdlWindow()
{
    // Tears down in reverse order of creation: the texture belongs to the renderer, and the
    // renderer to the window.
    SDL_StopTextInput();
    if (frameTexture_) {
        SDL_DestroyTexture(frameTexture_);
    }
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Reads the output size in pixels and the window size in points, then gives the backend and Screen
// the same frame size. The bars are not part of that size, so code that asks Screen sees only the
// frame.
void SdlWindow::UpdateViewport()
{
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &drawableWidth, &drawableHeight);
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    letterbox_ = Letterbox(drawableWidth, drawableHeight, windowWidth, windowHeight, options_.aspect);
    const RectInt frame = letterbox_.viewport();
    backend_.ResizeFrame(frame.width, frame.height);
    Screen::SetSize(frame.width, frame.height);
    float dpi = 0;
    // Scales the display's DPI by the pixels per point: 96 on a 2x screen becomes 192. When SDL
    // cannot tell the DPI, Screen keeps the value it had.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi, nullptr, nullptr) == 0 && dpi > 0) {
        Screen::SetDpi(dpi * letterbox_.pixelsPerPoint().x);
    }
}

Vector2 SdlWindow::FromWindowPoint(float x, float y) const
{
    return letterbox_.FrameFromWindowPoint({x, y});
}

Vector2 SdlWindow::FromNormalized(float x, float y) const
{
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    return FromWindowPoint(x * windowWidth, y * windowHeight);
}

void SdlWindow::PumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Handle(event);
    }
}

// The minimised_ flag makes the pause handler run only on a real change. Several events can
// announce that the window is back, and only the first one after minimising calls the handler with
// false.
void SdlWindow::HandleWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        UpdateViewport();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // Frames that change nothing are not presented, so damage is repaired here.
        Present();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (!minimised_) {
            minimised_ = true;
            if (pauseHandler_) {
                pauseHandler_(true);
            }
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        if (minimised_) {
            minimised_ = false;
            if (pauseHandler_) {
                pauseHandler_(false);
            }
        }
        break;
    case SDL_WINDOWEVENT_CLOSE:
        Application::Quit();
        break;
    default:
        break;
    }
}

void SdlWindow::HandleMouse(const SDL_Event& event)
{
    if (event.type == SDL_MOUSEMOTION) {
        // SDL also reports touches as mouse events with this id, and those already arrive through
        // HandleFinger. Motion without a pressed button is dropped, since a touch has no hovering
        // state.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !pointerDown_) {
            return;
        }
        const Vector2 at = FromWindowPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        Input::InjectTouchMove(MouseFinger, at);
        if (mirroring_) {
            // The mirror finger is the pointer reflected through the point where the press began.
            // With a start of (100, 100) and the pointer at (130, 90) it lies at (70, 110), so
            // dragging away from the start spreads the two fingers.
            Input::InjectTouchMove(MirrorFinger, pointerStart_ * 2.0f - at);
        }
        return;
    }
    const SDL_MouseButtonEvent& button = event.button;
    if (button.which == SDL_TOUCH_MOUSEID) {
        return;  // already delivered as a finger
    }
    const Vector2 at = FromWindowPoint(static_cast<float>(button.x), static_cast<float>(button.y));
    const bool isDown = event.type == SDL_MOUSEBUTTONDOWN;
    // Only one button drives the touch at a time. A second button pressed meanwhile is ignored,
    // and so is its release, because the end must come from pointerButton_.
    if (isDown && !pointerDown_ && (button.button == SDL_BUTTON_LEFT || button.button == SDL_BUTTON_RIGHT)) {
        pointerDown_ = true;
        pointerButton_ = button.button;
        // Decided once at the press and kept until the release, so letting go of Ctrl during a
        // drag does not leave the mirror finger without its end.
        mirroring_ = button.button == SDL_BUTTON_RIGHT || (SDL_GetModState() & KMOD_CTRL) != 0;
        pointerStart_ = at;
        Input::InjectTouchBegin(MouseFinger, at);
        if (mirroring_) {
            Input::InjectTouchBegin(MirrorFinger, at);
        }
    } else if (!isDown && pointerDown_ && button.button == pointerButton_) {
        pointerDown_ = false;
        Input::InjectTouchEnd(MouseFinger, at);
        if (mirroring_) {
            Input::InjectTouchEnd(MirrorFinger, pointerStart_ * 2.0f - at);
        }
        mirroring_ = false;
    }
}

// Gives each SDL finger a small id that stays the same from down to up and is then free for reuse.
// Motion or release of a finger that is not in the map is ignored.
void SdlWindow::HandleFinger(const SDL_TouchFingerEvent& finger, Uint32 type)
{
    const Vector2 at = FromNormalized(finger.x, finger.y);
    const auto found = fingers_.find(finger.fingerId);
    if (type == SDL_FINGERDOWN) {
        int id = FirstTouchFinger;
        // Finds the lowest free id. The scan restarts after each clash because the ids are in no
        // particular order: with 3 and then 2 in use, 2 clashes, 3 clashes on the next pass, and 4
        // is taken.
        for (bool taken = true; taken;) {
            taken = false;
            for (const auto& [sdlId, used] : fingers_) {
                if (used == id) {
                    taken = true;
                    ++id;
                    break;
                }
            }
        }
        fingers_[finger.fingerId] = id;
        Input::InjectTouchBegin(id, at);
    } else if (found != fingers_.end() && type == SDL_FINGERMOTION) {
        Input::InjectTouchMove(found->second, at);
    } else if (found != fingers_.end() && type == SDL_FINGERUP) {
        Input::InjectTouchEnd(found->second, at);
        fingers_.erase(found);
    }
}

void SdlWindow::Handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        Application::Quit();
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        HandleMouse(event);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        HandleFinger(event.tfinger, event.type);
        break;
    case SDL_TEXTINPUT:
        // Finished text and the text still being composed by an input method go to Input
        // separately.
        Input::InjectText(event.text.text);
        break;
    case SDL_TEXTEDITING:
        Input::InjectComposition(event.edit.text);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (auto key = KeyOf(event.key.keysym.sym)) {
            if (event.type == SDL_KEYDOWN) {
                // Key repeats are passed on, so holding Backspace or an arrow sends further
                // key-downs, except for Control and Shift, which only matter as held.
                if (event.key.repeat == 0 || (*key != Key::Control && *key != Key::Shift)) {
                    Input::InjectKeyDown(*key);
                }
            } else {
                Input::InjectKeyUp(*key);
            }
            // A repeat changes nothing about which arrows are held, so the tilt is recomputed only
            // on a real press or release. It reads all four keys rather than this event's one, so
            // another arrow still held keeps its effect.
            if (event.key.repeat == 0 &&
                (*key == Key::Left || *key == Key::Right || *key == Key::Up || *key == Key::Down)) {
                const Uint8* held = SDL_GetKeyboardState(nullptr);
                Input::InjectAcceleration(ArrowTilt::Acceleration(held[SDL_SCANCODE_LEFT], held[SDL_SCANCODE_RIGHT],
                                                                  held[SDL_SCANCODE_UP], held[SDL_SCANCODE_DOWN]));
            }
        }
        break;
    default:
        break;
    }
}

// Draws the window's content without showing it, and returns false when the texture cannot be
// made.
bool SdlWindow::Compose()
{
    const SoftwareSurface& frame = backend_.frameSurface();
    // The texture is kept between frames and rebuilt only when the frame's size changes. After a
    // failed creation the pointer is null, so the next call tries again.
    if (!frameTexture_ || frameTextureWidth_ != frame.width() || frameTextureHeight_ != frame.height()) {
        if (frameTexture_) {
            SDL_DestroyTexture(frameTexture_);
        }
        frameTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                          frame.width(), frame.height());
        if (!frameTexture_) {
            Log::Error(fmt::format("Window frame texture: {}", SDL_GetError()));
            return false;
        }
        // The frame's colours are shown as they are, never blended over the
        // bars' black, so the window matches the headless pixels.
        SDL_SetTextureBlendMode(frameTexture_, SDL_BLENDMODE_NONE);
        frameTextureWidth_ = frame.width();
        frameTextureHeight_ = frame.height();
    }
    SDL_Surface* surface = frame.sdlSurface();
    // The pitch is passed along because a surface's rows may be longer than its visible pixels.
    SDL_UpdateTexture(frameTexture_, nullptr, surface->pixels, surface->pitch);
    // Clearing the whole output to black is what paints the bars; the frame then covers only the
    // viewport.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const RectInt viewport = letterbox_.viewport();
    const SDL_Rect destination{viewport.x, viewport.y, viewport.width, viewport.height};
    SDL_RenderCopy(renderer_, frameTexture_, nullptr, &destination);
    return true;
}

void SdlWindow::Present()
{
    if (Compose()) {
        SDL_RenderPresent(renderer_);
    }
}

// Reads the composed picture, bars included, without presenting it, since SDL does not promise the
// contents of the back buffer after a present.
Texture2D SdlWindow::ReadWindowPixels()
{
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    Texture2D pixels(std::max(width, 0), std::max(height, 0));
    // Compose runs first, so the read sees the current frame. Rows are width * 4 bytes, one byte
    // per channel. On failure the result is a 0x0 texture, which SavePng refuses to write.
    if (!Compose() || width <= 0 || height <= 0 ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.rawData().data(), width * 4) != 0) {
        Log::Error(fmt::format("Window pixels not read: {}", SDL_GetError()));
        return Texture2D(0, 0);
    }
    return pixels;
}

} // namespace engine
