#pragma once

#include <cstdint>

#include "app/shell/SingletonMono.h"
#include "app/storage/PreferenceKeys.h"

namespace app {

// The user's flags: the two stored ones (letter read, gallery opened with permission),
// which only ever go from 0 to 1, and the two agreements of this run, never stored.
class UserFunctionData : public SingletonMono<UserFunctionData> {
public:
    static constexpr const char* ReadLetterKey = PreferenceKeys::ReadLetter;
    static constexpr const char* FirstPermissionKey = PreferenceKeys::FirstPermission;

    // The privacy policy was agreed to in this run.
    bool AgreeUserPrivacy = false;
    // The service terms were agreed to in this run.
    bool AgreeUserService = false;

    // Reads the stored flags at once (not in Awake), so they are known even when the
    // object is placed inactive and before the start-up sequence asks for the letter flag.
    UserFunctionData();

    // The stored flags change only through their operations below, so memory and store agree.
    std::int32_t ReadLetter() const { return readLetter_; }
    std::int32_t FirstPermission() const { return firstPermission_; }

    bool HasReadLetter() const { return readLetter_ > 0; }
    void SetReadLetter();

    bool IsFirstPermission() const { return firstPermission_ > 0; }
    void RecordFirstPermission();

    // The privacy policy alone decides.
    bool IsAllServiceAgree() const { return AgreeUserPrivacy; }
    void SetPrivacyAgree(bool agree);

private:
    std::int32_t readLetter_ = 0;
    std::int32_t firstPermission_ = 0;
};

}  // namespace app
