#include "charmodel/RenderController.h"

namespace charmodel {
void RenderController::Draw(engine::RenderBackend& backend, const engine::Camera& camera) {
    (void)backend;
    (void)camera;
}
}  // namespace charmodel
