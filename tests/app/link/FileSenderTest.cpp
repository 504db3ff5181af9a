/*
 * Drives the phone's side of the UDP link against a second socket on the same machine, with frames
 * stepped by hand. The fixture configures the sender before its first frame, and each test then
 * follows the same path: step a frame to start the link, look at what reached the device socket,
 * send a packet back, and check the sender's state, the log or the tip. Two clocks are at work:
 * broadcasts follow simulated frame time, while received packets take effect in real time, so
 * tests step frames for the former and poll or sleep for the latter. Settings have to be changed
 * before the first frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LinkSceneFixture.h"
#include "LoopbackPeer.h"
#include "app/design/UI_MobileHome.h"
#include "app/link/FileSender.h"
#include "app/link/NetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace app::linktest {
namespace {

using Packet = std::vector<std::uint8_t>;

// The phone's link on loopback: it broadcasts to 127.255.255.255 at the port
// of `device`, a plain socket bound on every address, and listens on a port
// picked for this run.
class FileSenderTest : public LinkSceneFixture {
protected:
    FileSenderTest() {
        host.addresses = {{true, "127.0.0.1"}, {false, "fe80::1"}, {true, "192.168.1.23"}};
        sender = &tester.scene().CreateGameObject("FileSender").AddComponent<FileSender>();
        // The static pointer refers to a component owned by the scene. The destructor clears it so
        // that no later test finds a dangling one.
        FileSender::ins = sender;
        sender->ServerPort = device.Port();
        // The port is chosen up front, not read back from the socket, so a test can occupy it or
        // send to it whatever state the sender is in.
        sender->ListenPort = FreeUdpPort();
        sender->BroadcastAddress = "127.255.255.255";
        // Empty means that the address is looked up from the host's list.
        sender->AnnounceAddress = "";
    }
    ~FileSenderTest() override { FileSender::ins = nullptr; }

    std::uint16_t PhonePort() const { return static_cast<std::uint16_t>(sender->ListenPort); }
    // Returns as soon as the packet is sent. The sender handles it later, so callers have to wait
    // with Connected() or Logged() before checking the effect.
    void Answer(const std::string& address) {
        device.SendTo(NetUtility::PackPacket(MsgCode::AcceptConnect, address), PhonePort());
    }
    // Started, with the first broadcast taken off the device's queue.
    void StartDiscovering() {
        tester.StepFrames(1);
        // Emptying the queue lets later counts start from zero. A failed ASSERT leaves only this
        // helper, and the calling test runs on.
        ASSERT_EQ(device.Drain().size(), 1u);
    }
    bool Connected() {
        return WaitUntil([&] { return sender->IsConnect(); });
    }
    // Whether a log line containing text shows up in time.
    bool Logged(const std::string& text) {
        return WaitUntil([&] { return tester.log().Contains(text); });
    }

    LoopbackPeer device;
    FileSender* sender = nullptr;
};

TEST_F(FileSenderTest, FirstBroadcastOnTheFirstFrameCarriesTheHostsAddress) {
    tester.StepFrames(1);
    const std::vector<LoopbackPeer::Datagram> sent = device.Drain();
    ASSERT_EQ(sent.size(), 1u);
    // Spelled out by hand so that the wire format itself is pinned: a four-byte code, zero for
    // Connect, then the 12 characters of the address without a terminator, 16 bytes in all.
    const Packet expected{0, 0, 0, 0, '1', '9', '2', '.', '1', '6', '8', '.', '1', '.', '2', '3'};
    EXPECT_EQ(sent[0].bytes, expected);
    // The broadcast leaves from the listening socket, so the device can answer to the port it came
    // from.
    EXPECT_EQ(sent[0].fromPort, PhonePort());
    EXPECT_EQ(sender->MineIp, "192.168.1.23");
    EXPECT_EQ(ConfirmTipText(), "");
}

TEST_F(FileSenderTest, AnnouncedAddressFromTheSettingsWins) {
    // A loopback address would be skipped in the host's list, but a configured one is announced as
    // it stands.
    sender->AnnounceAddress = "127.0.0.1";
    tester.StepFrames(1);
    const std::vector<LoopbackPeer::Datagram> sent = device.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, NetUtility::PackPacket(MsgCode::Connect, std::string("127.0.0.1")));
}

TEST_F(FileSenderTest, LaterBroadcastsEachTwoSecondsOfFrameTime) {
    // Frames of 1/30 s: the first leaves at once, then one per 60 frames.
    struct Step {
        int frames;
        std::size_t broadcasts;
    };
    // Broadcasts fall due around frames 1, 61, 121, 181 and 241. The steps end at frames 1, 59,
    // 63, 113, 127 and 247, which leaves a few frames of slack around each due time for rounding
    // in the summed frame time.
    const Step steps[] = {{1, 1}, {58, 0}, {4, 1}, {50, 0}, {14, 1}, {120, 2}};
    int frame = 0;
    for (const Step& step : steps) {
        tester.StepFrames(step.frames);
        frame += step.frames;
        // Drain empties the queue, so each row counts only the broadcasts of its own frames.
        EXPECT_EQ(device.Drain().size(), step.broadcasts) << "after frame " << frame;
    }
}

TEST_F(FileSenderTest, AcceptConnectRecordsTheDeviceAndBuildsTheUploadAddresses) {
    StartDiscovering();
    const engine::Color before = SyncButtonColor();
    Answer("192.168.1.50");
    ASSERT_TRUE(Connected());
    EXPECT_EQ(sender->ServerIP, "192.168.1.50");
    struct Url {
        const std::string& actual;
        const char* expected;
    };
    const Url urls[] = {
        {sender->UploadModeUrl(), "http://192.168.1.50:8080/uploadmode"},
        {sender->UploadMediaUrl(), "http://192.168.1.50:8080/uploadmedia"},
        {sender->UploadCharaUrl(), "http://192.168.1.50:8080/uploadchara"},
        {sender->UploadCharaMediaUrl(), "http://192.168.1.50:8080/uploadcharamedia"},
        {sender->ClearMediaUrl(), "http://192.168.1.50:8080/clearmedia"},
        {sender->RestartUrl(), "http://192.168.1.50:8080/restart"},
    };
    for (const Url& url : urls) EXPECT_EQ(url.actual, url.expected);

    // The next frame lights the sync button; broadcasting has stopped.
    tester.StepFrames(1);
    EXPECT_EQ(SyncButtonColor(), home().SyncAliveColor);
    // Guards the check above: had the button been lit from the start, that check would prove
    // nothing.
    EXPECT_NE(before, home().SyncAliveColor);
    // 130 frames are about 4.3 s, long enough for two more broadcasts if discovery were still
    // running.
    tester.StepFrames(130);
    EXPECT_TRUE(device.Drain().empty());
}

TEST_F(FileSenderTest, UploadAddressesUseTheUploadPortSetting) {
    // Only the HTTP addresses follow this setting. The UDP exchange keeps using the device's port.
    sender->UploadPort = 18080;
    StartDiscovering();
    Answer("127.0.0.1");
    ASSERT_TRUE(Connected());
    EXPECT_EQ(sender->UploadModeUrl(), "http://127.0.0.1:18080/uploadmode");
    EXPECT_EQ(sender->RestartUrl(), "http://127.0.0.1:18080/restart");
}

TEST_F(FileSenderTest, AcceptConnectWithoutAPlainIPv4AddressIsIgnored) {
    StartDiscovering();
    // The payload becomes the host part of the upload addresses, so a host name, an octet above
    // 255, a trailing path or space, and IPv6 are all turned down.
    for (const char* payload : {"", "device.local", "192.168.1.500", "192.168.1.50/evil", "1.2.3.4 ", "::1"}) {
        SCOPED_TRACE(payload);
        // Without this, the line logged for the previous payload would satisfy the wait at once.
        tester.log().Clear();
        Answer(payload);
        ASSERT_TRUE(Logged("忽略地址无效的AcceptConnect"));
        EXPECT_FALSE(sender->IsConnect());
        EXPECT_EQ(sender->ServerIP, "");
    }
    // Discovery goes on, and a good answer is still heard.
    tester.StepFrames(62);
    EXPECT_EQ(device.Drain().size(), 1u);
    Answer("127.0.0.1");
    EXPECT_TRUE(Connected());
}

TEST_F(FileSenderTest, ShortDatagramReplacesTheSocketWhichKeepsListening) {
    StartDiscovering();
    // Three bytes cannot hold the four-byte message code.
    device.SendTo(Packet{1, 0, 0}, PhonePort());
    ASSERT_TRUE(Logged("不足4字节"));
    Answer("127.0.0.1");
    EXPECT_TRUE(Connected());
    // The replacement has to take the same port, because that is where the device sends its
    // answers.
    EXPECT_EQ(sender->BoundPort(), PhonePort());
}

TEST_F(FileSenderTest, FailedBroadcastReplacesTheSocketAndDiscoveryGoesOn) {
    // The text cannot be parsed as an address, so the very first send fails and the device hears
    // nothing. The test can still answer because it knows the phone's port.
    sender->BroadcastAddress = "not-an-address";
    tester.StepFrames(1);
    ASSERT_TRUE(Logged("not an IPv4 address"));
    EXPECT_EQ(sender->BoundPort(), PhonePort());
    Answer("127.0.0.1");
    EXPECT_TRUE(Connected());
}

TEST_F(FileSenderTest, TestMessageIsLoggedUntilConnected) {
    StartDiscovering();
    device.SendTo(NetUtility::PackPacket(MsgCode::Test, std::string("你好")), PhonePort());
    EXPECT_TRUE(Logged("收到服务器消息 你好"));
    // Unknown codes are ignored and listening goes on.
    device.SendTo(NetUtility::PackPacket(static_cast<MsgCode>(42), std::string("x")), PhonePort());
    Answer("127.0.0.1");
    ASSERT_TRUE(Connected());

    tester.log().Clear();
    device.SendTo(NetUtility::PackPacket(MsgCode::Test, std::string("还在吗")), PhonePort());
    // A missing log line cannot be waited for, so the test allows a fixed time in which the
    // message would have shown up.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(tester.log().Contains("还在吗"));
}

TEST_F(FileSenderTest, PauseDropsADatagramAndResumeListensAgain) {
    StartDiscovering();
    tester.engine().Pause(true);
    EXPECT_TRUE(sender->IsPaused());
    Answer("127.0.0.1");
    // Gives the packet time to arrive, so that the check below sees it ignored and not merely
    // still on its way.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(sender->IsConnect());

    tester.engine().Pause(false);
    EXPECT_FALSE(sender->IsPaused());
    // The earlier answer is lost, not held back until resume, so the device has to answer again.
    Answer("127.0.0.1");
    EXPECT_TRUE(Connected());
}

TEST_F(FileSenderTest, NoUsableAddressShowsTheTipAndNeverBroadcastsButListens) {
    // Loopback and link-local (169.254.x.x) addresses both count as unusable, which leaves nothing
    // to announce.
    host.addresses = {{true, "127.0.0.1"}, {true, "169.254.3.7"}};
    tester.StepFrames(1);
    EXPECT_TRUE(tester.log().Contains("无法获取本机IP地址"));
    EXPECT_EQ(ConfirmTipText(), "网络连接失败，请检查Wifi设置，并重启应用|好 的");
    tester.StepFrames(130);
    EXPECT_TRUE(device.Drain().empty());
    Answer("127.0.0.1");
    EXPECT_TRUE(Connected());
}

TEST_F(FileSenderTest, PortInUseShowsTheTip) {
    // Holds the port before the first frame, when the sender tries to bind it, and keeps it until
    // the test ends.
    LoopbackPeer taken(PhonePort());
    tester.StepFrames(1);
    EXPECT_EQ(ConfirmTipText(), "网络连接失败，请检查Wifi设置，并重启应用|好 的");
    // 70 frames pass the time of a second broadcast, so neither the first nor a repeated one got
    // out.
    tester.StepFrames(70);
    EXPECT_TRUE(device.Drain().empty());
}

TEST_F(FileSenderTest, NotionDataGoesToTheDeviceInOneDatagramUpToTheLimit) {
    StartDiscovering();
    // Before the handshake there is no device to send to, so the call returns false and logs the
    // reason.
    EXPECT_FALSE(sender->SendNotionData(Packet{1, 2, 3}));
    EXPECT_TRUE(tester.log().Contains("Tobrin未连接"));
    Answer("127.0.0.1");
    ASSERT_TRUE(Connected());

    struct Case {
        std::size_t size;
        bool sent;
    };
    // An IPv4 UDP datagram carries at most 65535 - 20 - 8 = 65507 bytes. The message code takes 4,
    // which leaves 65503 for the data; one byte more is refused whole, not split. An empty payload
    // still goes out as the bare code.
    for (const Case c : {Case{0, true}, Case{1200, true}, Case{65503, true}, Case{65504, false}, Case{200000, false}}) {
        SCOPED_TRACE(c.size);
        Packet payload(c.size);
        // The varying pattern makes shifted or reordered bytes show up in the comparison, which a
        // constant fill would hide.
        for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(i * 7);
        tester.log().Clear();
        EXPECT_EQ(sender->SendNotionData(payload), c.sent);
        const std::vector<LoopbackPeer::Datagram> arrived = device.Drain();
        if (c.sent) {
            ASSERT_EQ(arrived.size(), 1u);
            EXPECT_EQ(arrived[0].bytes, NetUtility::PackPacket(MsgCode::NotionData, payload));
            EXPECT_EQ(arrived[0].fromPort, PhonePort());
        } else {
            EXPECT_TRUE(arrived.empty());
            EXPECT_TRUE(tester.log().Contains("超过一个UDP数据报"));
        }
    }
}

TEST_F(FileSenderTest, WithoutADevicePortTheLinkStaysOff) {
    sender->ServerPort = 0;
    tester.StepFrames(70);
    // Zero here means that no socket is open. The link is off by configuration, so neither a tip
    // nor an error is expected.
    EXPECT_EQ(sender->BoundPort(), 0);
    EXPECT_EQ(ConfirmTipText(), "");
    EXPECT_TRUE(tester.log().ErrorLines().empty());
}

TEST_F(FileSenderTest, SettingsGiveThePortsAndTheProfilesAddresses) {
    AppSettings::NetworkSettings network;
    network.PhonePort = 41001;
    network.DevicePort = 41002;
    network.UploadPort = 18080;
    // The missing announce address has to come out as an empty string, the value that makes the
    // sender look up the host's own address.
    network.Lan = {"255.255.255.255", std::nullopt};
    network.Loopback = {"127.255.255.255", "127.0.0.1"};
    struct Case {
        NetworkProfile profile;
        const char* broadcast;
        const char* announce;
    };
    for (const Case c : {Case{NetworkProfile::Lan, "255.255.255.255", ""},
                         Case{NetworkProfile::Loopback, "127.255.255.255", "127.0.0.1"}}) {
        network.Profile = c.profile;
        // Belongs to no scene and is never started: applying settings only fills in the fields.
        FileSender configured;
        configured.ApplySettings(network);
        EXPECT_EQ(configured.ServerPort, 41002);
        EXPECT_EQ(configured.ListenPort, 41001);
        EXPECT_EQ(configured.UploadPort, 18080);
        EXPECT_EQ(configured.BroadcastAddress, c.broadcast);
        EXPECT_EQ(configured.AnnounceAddress, c.announce);
    }
}

TEST_F(FileSenderTest, DisabledSenderClosesItsSocketAndIsNotConnected) {
    StartDiscovering();
    Answer("127.0.0.1");
    ASSERT_TRUE(Connected());
    sender->SetEnabled(false);
    EXPECT_FALSE(sender->IsConnect());
    EXPECT_EQ(sender->BoundPort(), 0);
    // The port is free again.
    EXPECT_NO_THROW(LoopbackPeer{PhonePort()});
}

}  // namespace
}  // namespace app::linktest
