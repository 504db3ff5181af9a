#pragma once

namespace app {

// The keys the app keeps in the preference store. Their owners (the user flags and the owner
// name) read and write them; the names are stored on users' phones and must not change.
struct PreferenceKeys {
    // Integer, 1 once an owner name has been recorded; absent on first use.
    static constexpr const char* FirstOpen = "FirstOpen";
    // String, the recorded owner name.
    static constexpr const char* OwnerName = "OwnerName";
    // Integer, 1 once the letter's read button was pressed.
    static constexpr const char* ReadLetter = "ReadLetter";
    // Integer, 1 once the gallery picker opened with permission granted.
    static constexpr const char* FirstPermission = "FirstPermission";
};

}  // namespace app
