#pragma once

#include <string>

namespace engine {

// What the application needs from the platform for links and the clipboard.
class PlatformHooks {
public:
    virtual ~PlatformHooks() = default;
    virtual void OpenUrl(const std::string& url) = 0;
    virtual std::string GetClipboard() = 0;
    virtual void SetClipboard(const std::string& text) = 0;
};

class Application {
public:
    static int targetFrameRate() { return targetFrameRate_; }
    // Frames per second the loop aims at; 0 or less means as fast as possible.
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Asks the loop to end after the current frame.
    static void Quit() { quitting_ = true; }
    static bool isQuitting() { return quitting_; }

    static const std::string& persistentDataPath() { return persistentDataPath_; }
    static void SetPersistentDataPath(std::string path) { persistentDataPath_ = std::move(path); }

    static bool isPlaying() { return playing_; }
    static bool isEditor() { return false; }
    static bool isPaused() { return paused_; }

    // Through the platform; without one the request is logged and dropped.
    static void OpenURL(const std::string& url);
    static std::string systemCopyBuffer();
    static void SetSystemCopyBuffer(const std::string& text);

    // Not owned; null removes it.
    static void SetPlatform(PlatformHooks* platform) { platform_ = platform; }
    static PlatformHooks* platform() { return platform_; }

private:
    friend class Engine;

    static inline int targetFrameRate_ = -1;
    static inline bool quitting_ = false;
    static inline bool playing_ = false;
    static inline bool paused_ = false;
    static inline std::string persistentDataPath_;
    static inline PlatformHooks* platform_ = nullptr;
};

}  // namespace engine
