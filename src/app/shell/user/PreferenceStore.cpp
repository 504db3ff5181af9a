/*
 * Hands out the store set earlier, or throws while the pointer is null.
 */
#include "app/shell/user/PreferenceStore.h"

#include <stdexcept>

namespace app {

platform::Preferences& PreferenceStore::Get() {
    if (!preferences_) throw std::logic_error("no preference store is set");
    return *preferences_;
}

}  // namespace app
