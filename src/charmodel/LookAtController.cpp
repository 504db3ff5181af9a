#include "charmodel/LookAtController.h"

namespace charmodel {
void LookAtController::Setup(LookAtSettings settings) { settings_ = std::move(settings); }
void LookAtController::LateUpdate() {}
void LookAtController::Update(float dt) { (void)dt; }
}  // namespace charmodel
