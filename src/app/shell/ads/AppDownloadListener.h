#pragma once

#include "platform/AdsSdk.h"

namespace app {

// Download events of an advertised app: one fixed log line each, nothing more.
class AppDownloadListener : public platform::AppDownloadCallbacks {
public:
    void OnIdle() override;
    void OnDownloadActive() override;
    void OnDownloadPaused() override;
    void OnDownloadFailed() override;
    void OnDownloadFinished() override;
    void OnInstalled() override;
};

}  // namespace app
