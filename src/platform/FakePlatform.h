#pragma once

#include <string>
#include <vector>

#include "engine/core/Application.h"

namespace platform {

// Stands in for the desktop in tests and scene runs: records what was asked
// and answers from its fields.
class FakePlatform : public engine::PlatformHooks {
public:
    std::vector<std::string> openedUrls;
    // What GetClipboard answers; SetClipboard writes it.
    std::string clipboard;
    std::vector<std::string> clipboardWrites;
    int clipboardReads = 0;

    void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }
    std::string GetClipboard() override {
        ++clipboardReads;
        return clipboard;
    }
    void SetClipboard(const std::string& text) override {
        clipboardWrites.push_back(text);
        clipboard = text;
    }
};

}  // namespace platform
