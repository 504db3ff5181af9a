#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/shell/Singleton.h"
#include "app/storage/PreferenceKeys.h"
#include "engine/ui/UIEvent.h"

namespace app {

// The owner name the character addresses the user by, and whether one was ever
// recorded (which decides whether the first run is shown). Kept in the preference store.
class PlayerData : public Singleton<PlayerData> {
public:
    using NameModifiedEvent = engine::UIEvent<std::string>;

    // Greater than 0 once an owner name has been recorded.
    std::int32_t IsFirstOpen = 0;
    static constexpr const char* FirstOpenKey = PreferenceKeys::FirstOpen;
    // None before the first run.
    std::optional<std::string> OwnerName;
    static constexpr const char* OwnerNameKey = PreferenceKeys::OwnerName;
    // Run with the new name whenever a name is recorded.
    NameModifiedEvent NameModifierAct;

    // Takes the stored values; a key that is absent (or of another type) leaves its field as it is.
    void Init();
    void RecordName(const std::string& name);
    bool IsFirstUse() const { return IsFirstOpen <= 0; }
};

}  // namespace app
