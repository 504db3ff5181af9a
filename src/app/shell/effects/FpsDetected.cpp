#include "app/shell/effects/FpsDetected.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace app {

namespace {

constexpr float LowRate = 15;
constexpr float FairRate = 29;

// Halves round away from zero (60.5 shows as 61); fmt alone would round them to even.
double RoundTo(float value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(static_cast<double>(value) * scale) / scale;
}

}  // namespace

void FpsDetected::Update() {
    const float frame = engine::Time::unscaledDeltaTime();
    deltaTime += (frame - deltaTime) * 0.1f;
    elapsedTime += frame;
    if (elapsedTime <= 1.0f) {
        FPS->SetText(wait);
        return;
    }
    // A layout that sets 0 or less would divide by zero; it refreshes every frame instead.
    if (engine::Time::frameCount() % std::max(FrameUpdate, 1) == 0) ShowRate();
}

void FpsDetected::ShowRate() {
    msec = deltaTime * 1000.0f;
    fps = 1.0f / deltaTime;
    const char* format = fps < LowRate ? red : (fps < FairRate ? orange : green);
    FPS->SetText(fmt::format(fmt::runtime(format), RoundTo(fps, 0), RoundTo(msec, 1)));
}

}  // namespace app
