#include "charmodel/PhysicsController.h"

namespace charmodel {
void PhysicsController::Setup(std::vector<PhysicsChain> chains) { chains_ = std::move(chains); }
void PhysicsController::LateUpdate() {}
void PhysicsController::Update(float dt) { (void)dt; }
void PhysicsController::Reset() {}
}  // namespace charmodel
