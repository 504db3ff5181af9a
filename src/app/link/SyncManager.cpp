/*
 * Passes outgoing data to the FileSender singleton. A design is serialized and then compressed
 * here, while reminder bytes go out exactly as given. Of these calls, the reminder one alone
 * checks the connection and reports the outcome to its caller.
 */
#include "app/link/SyncManager.h"

#include "app/design/AlbumModeGroup.h"
#include "app/link/FileSender.h"
#include "app/shell/UIManager.h"
#include "app/storage/DataUtility.h"

namespace app {

void SyncManager::SyncModeGroup(const AlbumModeGroup& data) {
    FileSender::Instance().UploadMode(DataUtility::Compress(DataUtility::Serialize(data)));
}

bool SyncManager::SyncNotionGroupData(std::span<const std::uint8_t> data) {
    FileSender& sender = FileSender::Instance();
    if (sender.IsConnect()) return sender.SendNotionData(data);
    UIManager::Instance().ShowConfirmTip(NotSentTip, "好 的");
    return false;
}

void SyncManager::ReqClearAlbumMedia() { FileSender::Instance().SendClearMediaData(); }

void SyncManager::SendRestartAlbum() { FileSender::Instance().SendRestartAlbum(); }

}  // namespace app
