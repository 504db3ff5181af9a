#pragma once

#include "engine/tasks/Wait.h"

namespace app {

class IEnumeratorUtility {
public:
    // The end-of-frame wait every task shares instead of making its own.
    static const engine::Wait::EndOfFrame& WaitForFrame();
};

}  // namespace app
