#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace app {

// A settings file that is missing, not JSON, or lacks a key or holds the wrong kind of
// value in one. The message names the file and the key ("Network.PhonePort").
class SettingsError : public std::runtime_error {
public:
    SettingsError(std::filesystem::path file, std::string key, const std::string& problem);

    const std::filesystem::path& File() const { return file_; }
    // Empty when the file as a whole is at fault.
    const std::string& Key() const { return key_; }

private:
    std::filesystem::path file_;
    std::string key_;
};

// Which pair of addresses discovery uses. The LAN is the product's; loopback lets the
// app and the device program find each other on one machine.
enum class NetworkProfile { Lan, Loopback };

struct NetworkAddresses {
    // Where the connect message is broadcast.
    std::string BroadcastAddress;
    // The address put in our messages; none: the host's own, from its address list.
    std::optional<std::string> AnnouncedAddress;
};

// The values the app ships with in assets/settings.json, read once at start.
class AppSettings {
public:
    static constexpr const char* FileName = "settings.json";

    struct AdSettings {
        // The application's identifier at the ad network.
        std::string AppId;
        // The application's display name given to the ad network.
        std::string AppName;
        // The splash ad slot's identifier.
        std::string CodeId;
        // Put before the ad lines the app writes to the log.
        std::string LogTag;
    };

    struct NetworkSettings {
        // Settings made in code (tests) stay on this machine; the file names its profile.
        NetworkProfile Profile = NetworkProfile::Loopback;
        // The phone's UDP port: it listens here and the device answers here.
        int PhonePort = 0;
        // The device's UDP port: the phone broadcasts and sends reminders to it.
        int DevicePort = 0;
        // The device's upload service.
        int UploadPort = 0;
        NetworkAddresses Lan;
        NetworkAddresses Loopback;

        const NetworkAddresses& Addresses() const { return Profile == NetworkProfile::Lan ? Lan : Loopback; }
    };

    struct GallerySettings {
        // The pictures folder the desktop picker lists; none: the user's XDG Pictures folder.
        std::optional<std::string> Folder;
    };

    // The product's web page.
    std::string AlbumUrl;
    // The feedback questionnaire.
    std::string FeedBackUrl;
    // What the letter copies to the clipboard for the user to reach us.
    std::string ContactId;
    AdSettings Ads;
    NetworkSettings Network;
    // Optional as a whole: older settings files have no "Gallery".
    GallerySettings Gallery;

    // Every key but "Gallery" is required and unknown keys are refused, so a misspelt one is an error
    // rather than a silent default. Throws SettingsError.
    static AppSettings Load(const std::filesystem::path& file);
};

}  // namespace app
