/*
 * Loads the two stored flags during construction, an absent key counting as 0, and writes each
 * back when it is raised. The two agreements change in memory alone.
 */
#include "app/shell/user/UserFunctionData.h"

#include "app/shell/user/PreferenceStore.h"
#include "platform/Preferences.h"

namespace app {

UserFunctionData::UserFunctionData() {
    const platform::Preferences& store = PreferenceStore::Get();
    readLetter_ = store.GetInt(ReadLetterKey).value_or(0);
    firstPermission_ = store.GetInt(FirstPermissionKey).value_or(0);
}

void UserFunctionData::SetReadLetter() {
    readLetter_ = 1;
    PreferenceStore::Get().SetInt(ReadLetterKey, readLetter_);
}

void UserFunctionData::RecordFirstPermission() {
    // Repeat calls stop here, so a flag already raised costs no store write.
    if (firstPermission_ > 0) return;
    firstPermission_ = 1;
    PreferenceStore::Get().SetInt(FirstPermissionKey, firstPermission_);
}

void UserFunctionData::SetPrivacyAgree(bool agree) {
    AgreeUserPrivacy = agree;
    AgreeUserService = agree;
}

}  // namespace app
