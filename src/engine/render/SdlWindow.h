#pragma once

#include "engine/media/RectInt.h"
#include "engine/render/SoftwareRenderBackend.h"

#include <functional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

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
// Input: the left mouse button is touch 0; touch-screen fingers are touches;
// holding the right button, or Ctrl with the left button, adds a second touch
// mirrored around where the first began (pinch). Text input and IME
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
    // Where the frame lands in the window, in drawable pixels.
    RectInt viewport() const { return viewport_; }

private:
    void Handle(const SDL_Event& event);
    void UpdateViewport();

    SoftwareRenderBackend& backend_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frameTexture_ = nullptr;
    int frameTextureWidth_ = 0;
    int frameTextureHeight_ = 0;
    RectInt viewport_;
    std::function<void(bool)> pauseHandler_;
    bool minimised_ = false;
};

} // namespace engine
