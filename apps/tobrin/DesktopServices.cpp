#include "DesktopServices.h"

#include "app/settings/AssetsFolder.h"
#include "engine/media/StartupError.h"
#include "platform/GalleryFolder.h"

namespace app {

namespace {

constexpr const char* SplashImage = "ads/splash.png";

std::filesystem::path FindAssets(const std::filesystem::path& executable) {
    const auto assets = AssetsFolder::Find(executable);
    if (!assets) throw engine::StartupError("no assets folder with " + std::string(AppSettings::FileName));
    return *assets;
}

// The flag over the setting over the desktop's own pictures folder.
std::string GalleryFolderOf(const AppOptions& options, const AppSettings& settings) {
    if (!options.galleryDir.empty()) return options.galleryDir.string();
    if (settings.Gallery.Folder) return *settings.Gallery.Folder;
    return platform::GalleryFolder::DefaultPicturesFolder().string();
}

}  // namespace

DesktopServices::DesktopServices(const AppOptions& options, engine::PlatformHooks& platform)
    : options_(options),
      platform_(platform),
      assets_(FindAssets(options.executable)),
      settings_(AppSettings::Load(assets_ / AppSettings::FileName)),
      houseAd_(assets_ / SplashImage),
      gallery_(GalleryFolderOf(options, settings_)) {}

AppServices DesktopServices::For(const engine::Clock& clock) {
    preferences_.emplace(options_.configDir, clock);
    AppServices services;
    services.platform = &platform_;
    services.preferences = &*preferences_;
    services.deviceUtils = &battery_;
    services.assetsFolder = assets_;
    services.settings = &settings_;
    services.adsSdk = &houseAd_;
    services.gallery = &gallery_;
    services.showFps = options_.showFps;
    services.showTestWindow = options_.showTestWindow;
    return services;
}

}  // namespace app
