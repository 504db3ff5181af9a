/*
 * Reports the download states of an advertised app to the log as constant text. SplashAdMan
 * attaches a new instance to the ad just before showing it; the class holds no state, so instances
 * are interchangeable.
 */
#include "app/shell/ads/AppDownloadListener.h"

#include "engine/core/Log.h"

namespace app {

void AppDownloadListener::OnIdle() { engine::Log::Info("OnIdle 下载未开始"); }
void AppDownloadListener::OnDownloadActive() {
    engine::Log::Info("OnDownloadActive 下载中，点击下载区域暂停");
}
void AppDownloadListener::OnDownloadPaused() {
    engine::Log::Info("OnDownloadPaused 下载暂停，点击下载区域继续");
}
void AppDownloadListener::OnDownloadFailed() {
    engine::Log::Info("OnDownloadFailed 下载失败，点击下载区域重新下载");
}
void AppDownloadListener::OnDownloadFinished() { engine::Log::Info("OnDownloadFinished 下载完成"); }
void AppDownloadListener::OnInstalled() { engine::Log::Info("OnInstalled 安装完成，点击下载区域打开 "); }

}  // namespace app
