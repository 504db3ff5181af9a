#pragma once

#include <cstdint>
#include <span>

#include "app/shell/Singleton.h"

namespace app {

struct AlbumModeGroup;

// Where the windows hand designs, reminders and device commands to the device link.
class SyncManager : public Singleton<SyncManager> {
public:
    static constexpr const char* NotSentTip =
        "成功保存！\n<color=#E0E0E0>(检测到Tobrin未连接,\n已取消发布Tobrin.)</color>";

    // Sends the design's envelope; the caller has checked that the device is connected.
    void SyncModeGroup(const AlbumModeGroup& data);
    // Sends the reminder set's envelope when connected, else tells the user it was only
    // saved. True when it left for the device.
    bool SyncNotionGroupData(std::span<const std::uint8_t> data);
    void ReqClearAlbumMedia();
    void SendRestartAlbum();

private:
    friend class Singleton<SyncManager>;
    SyncManager() = default;
};

}  // namespace app
