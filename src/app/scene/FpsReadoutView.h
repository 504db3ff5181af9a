#pragma once

namespace engine {
class Transform;
}

namespace app {

class FpsDetected;

// The frame-rate readout "FpsDetected" under the status bar, on a dark chip so its coloured
// text reads on any window. Active only when asked for.
FpsDetected& BuildFpsReadout(engine::Transform& parent, bool active);

}  // namespace app
