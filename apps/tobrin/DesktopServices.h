#pragma once

#include <filesystem>
#include <optional>

#include "AppOptions.h"
#include "app/scene/AppServices.h"
#include "app/settings/AppSettings.h"
#include "platform/DesktopPreferences.h"
#include "platform/DeviceUtilsDesktop.h"
#include "platform/GalleryDesktop.h"
#include "platform/HouseAdSdk.h"

namespace engine {
class Clock;
class PlatformHooks;
}  // namespace engine

namespace app {

// What a run of the app on this machine gives the scene: the settings shipped in the
// assets, the preference file in the config folder, the machine's battery and the house ad
// standing in for the advertising network.
class DesktopServices {
public:
    // Throws SettingsError when the settings cannot be read, StartupError when no assets
    // folder holds them.
    DesktopServices(const AppOptions& options, engine::PlatformHooks& platform);

    // Opens the preference file; its clock names a damaged file that is moved aside.
    AppServices For(const engine::Clock& clock);

private:
    const AppOptions& options_;
    engine::PlatformHooks& platform_;
    std::filesystem::path assets_;
    AppSettings settings_;
    platform::HouseAdSdk houseAd_;
    platform::DeviceUtilsDesktop battery_;
    platform::GalleryDesktop gallery_;
    std::optional<platform::DesktopPreferences> preferences_;
};

}  // namespace app
