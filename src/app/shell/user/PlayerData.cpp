/*
 * Loads the owner name and first-run flag from the store in Init and writes both back when a name
 * is recorded.
 */
#include "app/shell/user/PlayerData.h"

#include "app/shell/user/PreferenceStore.h"
#include "platform/Preferences.h"

namespace app {

void PlayerData::Init() {
    const platform::Preferences& store = PreferenceStore::Get();
    if (const auto firstOpen = store.GetInt(FirstOpenKey)) IsFirstOpen = *firstOpen;
    if (auto name = store.GetString(OwnerNameKey)) OwnerName = std::move(*name);
}

void PlayerData::RecordName(const std::string& name) {
    platform::Preferences& store = PreferenceStore::Get();
    OwnerName = name;
    store.SetString(OwnerNameKey, name);
    IsFirstOpen = 1;
    store.SetInt(FirstOpenKey, IsFirstOpen);
    // Fires last, so listeners already find the new name in memory and store.
    NameModifierAct.Invoke(name);
}

}  // namespace app
