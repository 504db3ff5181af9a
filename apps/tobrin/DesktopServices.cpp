#include "DesktopServices.h"

#include "app/settings/AssetsFolder.h"
#include "engine/media/StartupError.h"

namespace app {

namespace {

constexpr const char* SplashImage = "ads/splash.png";

std::filesystem::path FindAssets(const std::filesystem::path& executable) {
    const auto assets = AssetsFolder::Find(executable);
    if (!assets) throw engine::StartupError("no assets folder with " + std::string(AppSettings::FileName));
    return *assets;
}

}  // namespace

DesktopServices::DesktopServices(const AppOptions& options, engine::PlatformHooks& platform)
    : options_(options),
      platform_(platform),
      assets_(FindAssets(options.executable)),
      settings_(AppSettings::Load(assets_ / AppSettings::FileName)),
      houseAd_(assets_ / SplashImage) {}

AppServices DesktopServices::For(const engine::Clock& clock) {
    preferences_.emplace(options_.configDir, clock);
    AppServices services;
    services.platform = &platform_;
    services.preferences = &*preferences_;
    services.deviceUtils = &battery_;
    services.settings = &settings_;
    services.adsSdk = &houseAd_;
    services.showFps = options_.showFps;
    services.showTestWindow = options_.showTestWindow;
    return services;
}

}  // namespace app
