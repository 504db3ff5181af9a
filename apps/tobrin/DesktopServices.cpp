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

// The settings' link block with the flags over it, on the profile they choose.
AppSettings WithLinkOptions(AppSettings settings, const AppOptions& options) {
    const LinkOptions& link = options.link;
    AppSettings::NetworkSettings& network = settings.Network;
    // Runs without a window are checks and demos: they stay on this machine unless asked,
    // and, several at once, listen on any free port unless one is named.
    const bool headlessDefault = options.headless && !link.profile;
    network.Profile = headlessDefault ? NetworkProfile::Loopback : link.profile.value_or(network.Profile);
    if (headlessDefault) network.PhonePort = 0;
    if (link.serverPort) network.DevicePort = *link.serverPort;
    if (link.listenPort) network.PhonePort = *link.listenPort;
    if (link.uploadPort) network.UploadPort = *link.uploadPort;
    NetworkAddresses& addresses = network.Profile == NetworkProfile::Lan ? network.Lan : network.Loopback;
    if (link.broadcast) addresses.BroadcastAddress = *link.broadcast;
    if (link.announce) {
        if (link.announce->empty())
            addresses.AnnouncedAddress.reset();
        else
            addresses.AnnouncedAddress = *link.announce;
    }
    return settings;
}

}  // namespace

DesktopServices::DesktopServices(const AppOptions& options, engine::PlatformHooks& platform)
    : options_(options),
      platform_(platform),
      assets_(FindAssets(options.executable)),
      settings_(WithLinkOptions(AppSettings::Load(assets_ / AppSettings::FileName), options)),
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
