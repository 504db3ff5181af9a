#pragma once

#include "engine/media/RectInt.h"
#include "engine/render/Letterbox.h"
#include "engine/render/SoftwareRenderBackend.h"

#include <SDL_events.h>

#include <functional>
#include <map>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct WindowOptions {
    std::string title = "Tobrin";
    int width = 405;               // initial window size in screen points
    int height = 720;
    float aspect = 9.0f / 16.0f;   // frame width / height, kept by letterboxing
};

// A resizable desktop window that shows the software backend's frame,
// letterboxed to the frame's aspect. The frame is sized to the letterbox in
// drawable pixels, so it is shown 1:1 and stays crisp on HiDPI screens.
//
// Input (positions in frame pixels, origin bottom-left): the left mouse
// button is touch 0; touch-screen fingers are touches 2, 3, ...; dragging
// with the right button, or with Ctrl held when the left button goes down,
// adds touch 1 mirrored around the point where the drag began (a pinch
// centred there). Text input and IME
// composition go to Input; minimise/restore call the pause handler; closing
// asks Application to quit.
class SdlWindow {
public:
    // Throws StartupError when SDL or the window cannot start.
    SdlWindow(SoftwareRenderBackend& backend, WindowOptions options = {});
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void SetPauseHandler(std::function<void(bool paused)> handler) { pauseHandler_ = std::move(handler); }

    // Handles pending events and keeps the frame sized to the window.
    void PumpEvents();
    // Shows the backend's last finished frame.
    void Present();
    // The window's content as Present() would show it now, in drawable
    // pixels with the bars (opaque black); an empty texture on failure.
    Texture2D ReadWindowPixels();
    // Where the frame lands in the window, in drawable pixels.
    RectInt viewport() const { return letterbox_.viewport(); }
    SDL_Window* sdlWindow() const { return window_; }

    // One event, as PumpEvents would handle it.
    void Handle(const SDL_Event& event);

private:
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleMouse(const SDL_Event& event);
    void HandleFinger(const SDL_TouchFingerEvent& finger, Uint32 type);
    void UpdateViewport();
    // Draws the frame and the bars into the window's back buffer.
    bool Compose();
    Vector2 FromWindowPoint(float x, float y) const;
    Vector2 FromNormalized(float x, float y) const;

    SoftwareRenderBackend& backend_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frameTexture_ = nullptr;
    int frameTextureWidth_ = 0;
    int frameTextureHeight_ = 0;
    Letterbox letterbox_;
    std::function<void(bool)> pauseHandler_;
    bool minimised_ = false;
    bool pointerDown_ = false;
    bool mirroring_ = false;
    Uint8 pointerButton_ = 0;
    Vector2 pointerStart_;
    std::map<SDL_FingerID, int> fingers_;
};

} // namespace engine
