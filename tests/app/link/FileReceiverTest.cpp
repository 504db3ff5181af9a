/*
 * Runs the device's UDP listener against plain loopback sockets and checks its answers, its log
 * lines and the reminder set it stores. Connect and Test are answered as they arrive, without a
 * frame being stepped, while a reminder set waits for the next frame, which writes the file and
 * applies it. Connect has to come first, because it settles where later replies go and whose
 * reminder sets are accepted. Arrival is asynchronous, so tests wait for an answer or a log line
 * before they step a frame or check a result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../storage/TempFolder.h"
#include "LinkSceneFixture.h"
#include "LoopbackPeer.h"
#include "app/character/Live2dController.h"
#include "app/link/FileReceiver.h"
#include "app/link/NetUtility.h"
#include "app/reminders/NotionDataGroup.h"
#include "app/storage/DataUtility.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace app::linktest {
namespace {

using Packet = std::vector<std::uint8_t>;

// The envelope of a reminder set holding one weekly reminder with text.
Packet ReminderEnvelope(const char* text) {
    NotionDataGroup group;
    group.Init();
    auto reminder = std::make_shared<NotionData>();
    reminder->IsAdd = true;
    reminder->NotionMode = NotionType::PerDay;
    reminder->Week = std::make_shared<nrbf::List<WeekType>>();
    reminder->Week->Add(WeekType::Monday);
    reminder->Hour = 7;
    reminder->Minute = 5;
    reminder->MentionContent = text;
    EXPECT_TRUE(group.UpdateItem(reminder));
    // Serialized first and compressed second, the form in which the phone sends a set. Tests later
    // compare the stored file with these bytes.
    return DataUtility::Compress(DataUtility::Serialize(group));
}

// The device's listener on a port picked for this run, answering `phone`, a
// plain socket standing in for the phone's link.
class FileReceiverTest : public LinkSceneFixture {
protected:
    FileReceiverTest() {
        // Points storage at this test's own temporary folder, so a set stored by another test
        // can't be mistaken for one stored here.
        engine::Application::SetPersistentDataPath(folder.Path().string());
        host.addresses = {{true, "127.0.0.1"}, {true, "10.1.2.3"}};
        receiver = &tester.scene().CreateGameObject("FileReceiver").AddComponent<FileReceiver>();
        // The ins pointers are static and would outlive the test, so the destructor clears them
        // again.
        FileReceiver::ins = receiver;
        Live2dController::ins = nullptr;
        // Ports and address have to be in place before the first stepped frame, because that is
        // when the receiver starts listening.
        receiver->ListenPort = FreeUdpPort();
        receiver->ClientPort = phone.Port();
        receiver->AnnounceAddress = "127.0.0.1";
    }
    ~FileReceiverTest() override {
        FileReceiver::ins = nullptr;
        Live2dController::ins = nullptr;
        engine::Application::SetPersistentDataPath("");
    }

    std::uint16_t DevicePort() const { return static_cast<std::uint16_t>(receiver->ListenPort); }
    void Send(LoopbackPeer& from, MsgCode code, std::span<const std::uint8_t> payload) {
        from.SendTo(NetUtility::PackPacket(code, payload), DevicePort());
    }
    void Send(MsgCode code, const std::string& text) {
        phone.SendTo(NetUtility::PackPacket(code, text), DevicePort());
    }
    // Started, with the phone's Connect answered.
    void Connect() {
        tester.StepFrames(1);
        Send(MsgCode::Connect, "127.0.0.1");
        // Waiting for the answer makes sure that Connect has been handled before the test sends
        // more. The ASSERT leaves only this helper, so the calling test still runs on after a
        // failure.
        ASSERT_TRUE(phone.Receive(3000));
    }
    // Polls until at least the given number of error lines contain the text, since the receiver
    // logs at its own pace. Earlier lines count too, so a test that waits for a repeat has to
    // raise times or clear the log first.
    bool Logged(const std::string& text, int times = 1) {
        return WaitUntil([&] {
            int found = 0;
            for (const std::string& line : tester.log().ErrorLines()) found += line.find(text) != std::string::npos;
            return found >= times;
        });
    }
    std::filesystem::path StoredFile() const { return folder / "notionData.data"; }
    std::string AppliedText() {
        const auto& group = Live2dController::Instance().NotionGroup;
        // Anything but exactly one reminder reads as none. Two sets merged into one would
        // therefore show up as a failure rather than as the later text.
        if (!group || !group->AllData || group->AllData->Count() != 1) return "<none>";
        return std::string((*group->AllData)[0]->MentionContent.Value());
    }

    testing::TempFolder folder;
    LoopbackPeer phone;
    FileReceiver* receiver = nullptr;
};

TEST_F(FileReceiverTest, ConnectIsAnsweredWithTheDevicesAddressAtTheClientPort) {
    tester.StepFrames(1);
    ASSERT_TRUE(receiver->IsListening());
    // Twice: every broadcast that arrives gets its answer.
    for (int round = 0; round < 2; ++round) {
        Send(MsgCode::Connect, "127.0.0.1");
        const auto answer = phone.Receive(3000);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->bytes, NetUtility::PackPacket(MsgCode::AcceptConnect, std::string("127.0.0.1")));
        EXPECT_EQ(answer->fromPort, DevicePort());
    }
    EXPECT_EQ(receiver->ClientIp, "127.0.0.1");
}

TEST_F(FileReceiverTest, AnswerGoesToThePayloadsAddressNotTheSender) {
    tester.StepFrames(1);
    LoopbackPeer relay;
    // Sent by relay, naming the phone's address: the answer reaches the phone.
    relay.SendTo(NetUtility::PackPacket(MsgCode::Connect, std::string("127.0.0.1")), DevicePort());
    // Both sockets are on the same host, so the port tells them apart: the answer goes to
    // ClientPort, which is the phone's, and not to the port the packet came from.
    EXPECT_TRUE(phone.Receive(3000));
    EXPECT_FALSE(relay.Receive(100));
}

TEST_F(FileReceiverTest, DeviceAddressFromTheHostListWhenNoneIsAnnounced) {
    receiver->AnnounceAddress = "";
    Connect();
    EXPECT_EQ(receiver->MineIp, "10.1.2.3");
}

TEST_F(FileReceiverTest, TestIsAnsweredWithHelloToThePhoneOfTheLastConnect) {
    Connect();
    Send(MsgCode::Test, "hi");
    const auto answer = phone.Receive(3000);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->bytes, NetUtility::PackPacket(MsgCode::Test, std::string("你好")));
    EXPECT_TRUE(Logged("收到客户端消息 hi"));
}

TEST_F(FileReceiverTest, ABrokenMessageIsLoggedAndListeningGoesOn) {
    struct Case {
        const char* name;
        Packet datagram;
        const char* logged;
    };
    // The Test case has to stay first: each round ends with a Connect, after which there would be
    // a reply address and nothing to log as broken.
    const Case cases[] = {
        {"Test before any Connect has no reply address", NetUtility::PackPacket(MsgCode::Test, std::string("hi")),
         "收到客户端消息 hi"},
        {"three bytes", Packet{0, 0, 0}, ""},
        {"Connect naming no address", NetUtility::PackPacket(MsgCode::Connect, std::string("not an address")), ""},
    };
    tester.StepFrames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted before sending, so that the wait below sees a new line and not one from an
        // earlier case.
        const std::size_t errorsBefore = tester.log().ErrorLines().size();
        phone.SendTo(c.datagram, DevicePort());
        ASSERT_TRUE(WaitUntil([&] { return tester.log().ErrorLines().size() > errorsBefore; }));
        // An empty text means that any new error line will do; searching for it would match every
        // line anyway.
        if (*c.logged) {
            EXPECT_TRUE(Logged(c.logged));
        }
        // Still answering: the next Connect gets its AcceptConnect without a pause and resume.
        Send(MsgCode::Connect, "127.0.0.1");
        const auto answer = phone.Receive(3000);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->bytes, NetUtility::PackPacket(MsgCode::AcceptConnect, std::string("127.0.0.1")));
        // The next receive is armed just after the answer leaves.
        EXPECT_TRUE(WaitUntil([&] { return receiver->IsListening(); }));
    }
}

TEST_F(FileReceiverTest, ReminderSetFromThePhoneIsStoredAndApplied) {
    Connect();
    const Packet envelope = ReminderEnvelope("喝水");
    Send(phone, MsgCode::NotionData, envelope);
    ASSERT_TRUE(Logged("收到提醒事项的同步" + std::to_string(envelope.size())));
    EXPECT_FALSE(std::filesystem::exists(StoredFile()));  // the frame loop stores it

    tester.StepFrames(1);
    // The file holds the envelope exactly as it arrived, not a set that was serialized again.
    EXPECT_EQ(testing::ReadBytes(StoredFile()), envelope);
    EXPECT_EQ(AppliedText(), "喝水");
}

TEST_F(FileReceiverTest, LengthOfTheEnvelopeIsLoggedWithoutTheCode) {
    Connect();
    // The filler is no readable set, but the length is logged on arrival, before a frame tries to
    // unpack it.
    Send(phone, MsgCode::NotionData, Packet(1200, 0x5A));
    EXPECT_TRUE(Logged("收到提醒事项的同步1200"));
}

TEST_F(FileReceiverTest, TwoReminderSetsInOneFrameOnlyTheLaterIsStoredAndApplied) {
    Connect();
    const Packet first = ReminderEnvelope("第一份");
    const Packet second = ReminderEnvelope("第二份");
    Send(phone, MsgCode::NotionData, first);
    Send(phone, MsgCode::NotionData, second);
    // Both sets have to be in before the frame is stepped. Otherwise the first could be applied
    // alone and the second left for a later frame.
    ASSERT_TRUE(Logged("收到提醒事项的同步", 2));

    tester.StepFrames(1);
    EXPECT_EQ(testing::ReadBytes(StoredFile()), second);
    EXPECT_EQ(AppliedText(), "第二份");
}

TEST_F(FileReceiverTest, ReminderSetFromAnotherSenderIsIgnored) {
    tester.StepFrames(1);
    LoopbackPeer stranger;
    const Packet envelope = ReminderEnvelope("陌生人");
    // Before any Connect nobody is the phone; afterwards only the phone is.
    Send(stranger, MsgCode::NotionData, envelope);
    ASSERT_TRUE(Logged("不是已连接的手机"));
    Send(MsgCode::Connect, "127.0.0.1");
    ASSERT_TRUE(phone.Receive(3000));
    // Stranger and phone share the loopback address, so this refusal has to rest on the sender's
    // port as well.
    Send(stranger, MsgCode::NotionData, envelope);
    ASSERT_TRUE(Logged("不是已连接的手机", 2));

    // Frames are stepped to give a wrongly accepted set the chance to be stored; without them the
    // missing file would prove nothing.
    tester.StepFrames(2);
    EXPECT_FALSE(std::filesystem::exists(StoredFile()));
    EXPECT_TRUE(WaitUntil([&] { return receiver->IsListening(); }));
}

TEST_F(FileReceiverTest, UnreadableReminderSetIsDroppedAndTheStoredOneKept) {
    Connect();
    const Packet good = ReminderEnvelope("保留");
    Send(phone, MsgCode::NotionData, good);
    ASSERT_TRUE(Logged("收到提醒事项的同步"));
    tester.StepFrames(1);
    ASSERT_EQ(AppliedText(), "保留");

    // The first packet never went through Compress, while the second unpacks into three bytes that
    // are no record. Together they cover a failure in either stage of reading.
    for (const Packet& bad : {Packet{1, 2, 3, 4, 5}, DataUtility::Compress(Packet{9, 9, 9})}) {
        // Without this the wait below would be met at once by the line that the good set logged.
        tester.log().Clear();
        Send(phone, MsgCode::NotionData, bad);
        ASSERT_TRUE(Logged("收到提醒事项的同步"));
        tester.StepFrames(1);
        EXPECT_EQ(testing::ReadBytes(StoredFile()), good);
        EXPECT_EQ(AppliedText(), "保留");
    }
}

TEST_F(FileReceiverTest, PauseDropsADatagramAndResumeListensAgain) {
    tester.StepFrames(1);
    tester.engine().Pause(true);
    Send(MsgCode::Connect, "127.0.0.1");
    // Silence has to be sat out in full, hence the short wait compared with the 3000 used where an
    // answer is expected.
    EXPECT_FALSE(phone.Receive(200));
    tester.engine().Pause(false);
    Send(MsgCode::Connect, "127.0.0.1");
    EXPECT_TRUE(phone.Receive(3000));
}

TEST_F(FileReceiverTest, PauseBeforeStartIsIgnored) {
    // No frame has been stepped, so the receiver has not started. Neither the pause nor the resume
    // may leave a trace, and the first frame then starts listening as usual.
    tester.engine().Pause(true);
    EXPECT_FALSE(receiver->IsPaused());
    tester.engine().Pause(false);
    EXPECT_FALSE(tester.log().Contains("暂停回来！"));
    tester.StepFrames(1);
    Send(MsgCode::Connect, "127.0.0.1");
    EXPECT_TRUE(phone.Receive(3000));
}

TEST_F(FileReceiverTest, PortInUseShowsTheWifiTip) {
    // Holds the port from before the first frame until the test ends, so the receiver can't bind
    // it when it starts.
    LoopbackPeer taken(DevicePort());
    tester.StepFrames(1);
    EXPECT_EQ(ConfirmTipText(), "网络连接异常，请检查wifi设置。|好 的");
    EXPECT_FALSE(receiver->IsListening());
}

}  // namespace
}  // namespace app::linktest
