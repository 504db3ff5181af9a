#pragma once

namespace engine {
class Camera;
class Canvas;
class Scene;
}  // namespace engine

namespace app {

// The screen's one canvas, drawn through camera and scaled from the phone's reference size.
engine::Canvas& BuildRootCanvas(engine::Scene& scene, engine::Camera& camera);

}  // namespace app
