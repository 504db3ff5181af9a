#include "engine/core/Application.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

// Kept for a run without a platform (tools, tests that do not care).
std::string& LocalClipboard() {
    static std::string text;
    return text;
}

}  // namespace

void Application::OpenURL(const std::string& url) {
    if (!platform_) {
        Log::Error("OpenURL without a platform: {}", url);
        return;
    }
    platform_->OpenUrl(url);
}

std::string Application::systemCopyBuffer() {
    return platform_ ? platform_->GetClipboard() : LocalClipboard();
}

void Application::SetSystemCopyBuffer(const std::string& text) {
    if (platform_) {
        platform_->SetClipboard(text);
    } else {
        LocalClipboard() = text;
    }
}

}  // namespace engine
