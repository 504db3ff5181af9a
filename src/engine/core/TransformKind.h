#pragma once

namespace engine {

// Which transform a new GameObject gets: RectTransform for UI.
enum class TransformKind { Plain, Rect };

}  // namespace engine
