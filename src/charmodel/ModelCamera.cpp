#include "charmodel/ModelCamera.h"

#include "engine/render/SoftwareRenderBackend.h"

namespace charmodel {
ModelCamera::ModelCamera() = default;
ModelCamera::~ModelCamera() = default;
void ModelCamera::InstallFrameHook(engine::Engine& engine) { (void)engine; }
void ModelCamera::RenderNow() {}
}  // namespace charmodel
