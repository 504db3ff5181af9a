/*
 * Copies a placement between a preset and a transform's local position and scale; neither
 * direction touches the rotation.
 */
#include "app/character/Live2dPosStateData.h"

#include "engine/core/Transform.h"

namespace app {

void Live2dPosStateData::ApplyData(engine::Transform& trans) const {
    trans.localPosition = LocalPos;
    trans.localScale = engine::Vector3(LocalScale, LocalScale, LocalScale);
}

void Live2dPosStateData::SetData(const engine::Transform& trans) {
    LocalPos = trans.localPosition;
    LocalScale = trans.localScale.x;
}

}  // namespace app
