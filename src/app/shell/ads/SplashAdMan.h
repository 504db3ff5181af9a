#pragma once

#include <memory>
#include <string>

namespace platform {
class SplashAd;
struct SplashAdRequest;
}  // namespace platform

namespace app {

// Loads and shows the splash ad of a later start.
class SplashAdMan {
public:
    static constexpr int LoadTimeoutMilliseconds = 3500;
    // Android's baseline: one density-independent unit is one pixel at 160 dpi.
    static constexpr float BaselineDpi = 160;

    // The splash ad slot's identifier, and the tag put before the load-failure line; settings.
    static inline std::string CodeId;
    static inline std::string LogTag;
    // The ad that is loaded or showing; none otherwise.
    static inline std::shared_ptr<platform::SplashAd> SplashAd;

    // Disposes any ad still held, then requests a new one from the SDK.
    static void LoadAndShowSplashAd();
    // Wires the listeners to the held ad and shows it.
    static void ShowSplashAd();
    // Disposes and clears the held ad; nothing when none is held.
    static void DisposeSplashAd();

    // The request for a screen of width x height pixels at density (pixels per unit).
    static platform::SplashAdRequest BuildRequest(int width, int height, float density);
    // The screen's display density.
    static float DisplayDensity();
};

}  // namespace app
