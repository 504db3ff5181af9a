/*
 * Hands out the gallery set last, or throws without one.
 */
#include "platform/Gallery.h"

#include <stdexcept>

namespace platform {

Gallery& Gallery::Current() {
    if (!current_) throw std::logic_error("No gallery is set");
    return *current_;
}

}  // namespace platform
