#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace app {

// A frame-rate readout, smoothed over the last frames.
class FpsDetected : public engine::Component {
public:
    // Arguments: frames per second (shown whole), milliseconds a frame (one decimal).
    static constexpr const char* wait = "<i>...calculating <b>FPS</b>...</i>";
    static constexpr const char* red = "<color=#E57373><b>FPS: {0:.0f}</b> ({1:.1f} ms)</color>";
    static constexpr const char* orange = "<color=#FFB74D><b>FPS: {0:.0f}</b> ({1:.1f} ms)</color>";
    static constexpr const char* green = "<color=#81C784><b>FPS: {0:.0f}</b> ({1:.1f} ms)</color>";

    engine::Ref<engine::Text> FPS;
    // The readout changes on frames whose number is a multiple of this.
    int FrameUpdate = 60;

    void Update() override;

private:
    void ShowRate();

    float deltaTime = 0;
    float elapsedTime = 0;
    float msec = 0;
    float fps = 0;
};

}  // namespace app
