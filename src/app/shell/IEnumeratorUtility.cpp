/*
 * Hands out one function-local static wait, constructed on the first call.
 */
#include "app/shell/IEnumeratorUtility.h"

namespace app {

const engine::Wait::EndOfFrame& IEnumeratorUtility::WaitForFrame() {
    static const engine::Wait::EndOfFrame wait;
    return wait;
}

}  // namespace app
