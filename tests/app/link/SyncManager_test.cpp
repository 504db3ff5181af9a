/*
 * Checks that SyncManager turns its calls into HTTP requests or a link message, and that the tip
 * window tells the user the outcome. Clearing and restarting go to the recording HTTP service,
 * while reminder sets go to the UDP socket that plays the device. A test connects or stays
 * unconnected, makes the call, and steps frames where the result takes time to arrive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FileSenderUploadFixture.h"
#include "app/link/FileSender.h"
#include "app/link/MsgCode.h"
#include "app/link/NetUtility.h"
#include "app/link/SyncManager.h"
#include "app/shell/UIManager.h"

namespace app::linktest {
namespace {

using Received = ::testing::RecordingHttpServer::Received;

class SyncManagerTest : public FileSenderUploadFixture {
protected:
    // Counts the requests since the test began, not new ones, so a caller passes the running
    // total.
    bool Sent(std::size_t count) {
        return StepUntil([&] { return service.Requests().size() >= count; });
    }
};

TEST_F(SyncManagerTest, DeviceCommandsPostEmptyBodiesAndConfirm) {
    struct Case {
        const char* path;
        std::function<void()> send;
        const char* tip;
    };
    const Case cases[] = {
        {"/clearmedia", [] { SyncManager::Instance().ReqClearAlbumMedia(); }, "已通知Tobrin清理照片！|好 的"},
        {"/restart", [] { SyncManager::Instance().SendRestartAlbum(); }, "已通知Tobrin重启！|好 的"},
    };
    Connect();
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        c.send();
        // The second pass waits for two requests in total. The tip has its own wait because it may
        // appear some frames after the request was recorded.
        ASSERT_TRUE(Sent(++sent));
        ASSERT_TRUE(StepUntil([&] { return ConfirmTipText() == c.tip; }));
        const Received request = service.Requests().back();
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.body, "");
        EXPECT_FALSE(request.HasHeader("Content-Type"));
    }
}

TEST_F(SyncManagerTest, DeviceCommandsToADeviceThatWentAwayShowTheFailure) {
    const std::function<void()> commands[] = {[] { SyncManager::Instance().ReqClearAlbumMedia(); },
                                              [] { SyncManager::Instance().SendRestartAlbum(); }};
    Connect();
    // Stopped only after connecting, so the commands start from a connected state and fail at the
    // request itself.
    service.Stop();
    for (const auto& send : commands) {
        // Without this, the first command's error line would end the second command's wait at
        // once.
        tester.log().Clear();
        send();
        ASSERT_TRUE(StepUntil([&] { return !tester.log().ErrorLines().empty(); }));
        EXPECT_EQ(ConfirmTipText(), "Tobrin未连接！|好 的");
    }
}

TEST_F(SyncManagerTest, ClearingWhileNotConnectedOffersTheProductPage) {
    UIManager::Instance().AlbumUrl = "https://tobrin.example/album";
    tester.StepFrames(1);
    SyncManager::Instance().ReqClearAlbumMedia();
    tester.StepFrames(1);
    EXPECT_EQ(ChoseTipText(), "Tobrin未连接！请检查！|了解Tobrin|好的");
    tester.Tap("UITipWindow/ChoseItem/BtnClick");
    tester.StepFrames(5);
    EXPECT_EQ(tester.fakePlatform().openedUrls, std::vector<std::string>{"https://tobrin.example/album"});
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(SyncManagerTest, ReminderSetsGoOverTheMessageChannelOnlyWhenConnected) {
    const std::vector<std::uint8_t> envelope{0x1f, 0x8b, 8, 0, 42};
    tester.StepFrames(1);
    // Discards what the app sent in earlier frames, so the empty queue below speaks for this call
    // alone.
    device.Drain();
    EXPECT_FALSE(SyncManager::Instance().SyncNotionGroupData(envelope));
    // Read without stepping a frame: the refusal tip is up as soon as the call returns.
    EXPECT_EQ(ConfirmTipText(), std::string(SyncManager::NotSentTip) + "|好 的");
    EXPECT_TRUE(device.Drain().empty());

    Connect();
    // Connecting causes traffic of its own, and Receive takes the oldest datagram, so the queue
    // has to be empty before the send.
    device.Drain();
    EXPECT_TRUE(SyncManager::Instance().SyncNotionGroupData(envelope));
    const std::optional<LoopbackPeer::Datagram> message = device.Receive(2000);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->bytes, NetUtility::PackPacket(MsgCode::NotionData, envelope));
    EXPECT_TRUE(service.Requests().empty());
}

}  // namespace
}  // namespace app::linktest
