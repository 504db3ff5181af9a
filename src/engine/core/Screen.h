#pragma once

namespace engine {

// Size of the screen (window or headless surface) in pixels, set by the
// window or the headless runner.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    static void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    static void SetDpi(float dpi) { dpi_ = dpi; }

private:
    static inline int width_ = 720;
    static inline int height_ = 1560;
    static inline float dpi_ = 320;
};

}  // namespace engine
