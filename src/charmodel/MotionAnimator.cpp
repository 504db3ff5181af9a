#include "charmodel/MotionAnimator.h"

namespace charmodel {
namespace {
const std::string NoState;
}
void MotionAnimator::Setup(std::vector<Motion> motions, std::string initialState) {
    motions_ = std::move(motions);
    (void)initialState;
}
void MotionAnimator::CrossFade(std::string_view state, float normalizedDuration, int layer) {
    (void)state;
    (void)normalizedDuration;
    (void)layer;
}
void MotionAnimator::Update(float dt) { (void)dt; }
void MotionAnimator::Update() {}
const std::string& MotionAnimator::currentState() const { return NoState; }
const std::string& MotionAnimator::CurrentState(int layer) const {
    (void)layer;
    return NoState;
}
bool MotionAnimator::HasState(std::string_view state) const {
    (void)state;
    return false;
}
}  // namespace charmodel
