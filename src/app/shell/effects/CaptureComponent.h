#pragma once

#include "engine/core/Component.h"

namespace app {

// Marks an object of the layout for whoever looks it up; it does nothing itself.
class CaptureComponent : public engine::Component {};

}  // namespace app
