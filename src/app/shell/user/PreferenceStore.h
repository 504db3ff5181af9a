#pragma once

namespace platform {
class Preferences;
}

namespace app {

// The preference store the user records read and write. Whoever starts the app (the
// app itself, a scene test) sets it before the first record is made.
class PreferenceStore {
public:
    // Throws std::logic_error when no store is set.
    static platform::Preferences& Get();
    // Not owned; null clears it.
    static void Set(platform::Preferences* preferences) { preferences_ = preferences; }

private:
    static inline platform::Preferences* preferences_ = nullptr;
};

}  // namespace app
