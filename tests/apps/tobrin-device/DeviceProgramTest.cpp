/*
 * Runs the real device program as a child process and plays the phone against it over loopback.
 * Packets go out by UDP and uploads by HTTP, and the results are read from the answers, the
 * program's output and the files in its data folder. Output lines double as synchronisation
 * points: a test waits for one before it takes the next step that depends on it. A second test
 * checks that a port already in use ends the run with a clear message.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <httplib.h>

#include "../../app/link/LoopbackPeer.h"
#include "../../app/storage/TempFolder.h"
#include "../../e2e/LabProcess.h"
#include "app/link/MsgCode.h"
#include "app/link/NetUtility.h"
#include "app/reminders/NotionDataGroup.h"

namespace app {
namespace {

using app::e2e::LabProcess;
using app::linktest::FreeUdpPort;
using app::linktest::LoopbackPeer;
using app::testing::ReadBytes;
using app::testing::TempFolder;
using ::testing::HasSubstr;

// A TCP port that was free a moment ago.
int FreeTcpPort() {
    // The address keeps port 0, so bind lets the system choose a port and getsockname reads it
    // back. The socket is closed before returning, so another process could still take the port. A
    // failed bind returns 0.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// A reminder set of one weekly reminder, as the phone's list writes it.
std::vector<std::uint8_t> ReminderEnvelope(const std::filesystem::path& file) {
    NotionDataGroup group;
    group.Init();
    auto reminder = std::make_shared<NotionData>();
    reminder->IsAdd = true;
    reminder->NotionMode = NotionType::PerDay;
    reminder->Week = std::make_shared<nrbf::List<WeekType>>();
    reminder->Week->Add(WeekType::Monday);
    reminder->Hour = 7;
    reminder->Minute = 30;
    reminder->MentionContent = "喝水";
    group.UpdateItem(reminder);
    // The returned bytes serve twice, as the packet's payload and as the content expected in the
    // device's own file.
    return group.SaveToPersistentDataPath(file);
}

// The device program on loopback, with this test as its phone.
class DeviceProgram : public ::testing::Test {
protected:
    // The device listens where the test sends, and its client port is the one the test's peer
    // receives on. Swapping the two would leave both sides waiting.
    LabProcess StartDevice(int uploadPort) {
        return LabProcess::Start({TOBRIN_DEVICE_EXE, "--headless", "--link", "loopback", "--data-dir",
                                  (scratch / "device").string(), "--listen-port", std::to_string(devicePort),
                                  "--client-port", std::to_string(phone.Port()), "--upload-port",
                                  std::to_string(uploadPort)},
                                 scratch.Path(), "device", 60);
    }

    // Declared first and so destroyed last, after the other members and after the process object
    // local to a test.
    TempFolder scratch;
    LoopbackPeer phone{FreeUdpPort()};
    std::uint16_t devicePort = FreeUdpPort();
};

TEST_F(DeviceProgram, AnswersStoresReportsAndStopsOnSigterm) {
    const int uploadPort = FreeTcpPort();
    LabProcess device = StartDevice(uploadPort);
    // A datagram sent before the socket is open would be lost, so nothing is sent until this line
    // appears.
    ASSERT_TRUE(device.WaitForLine("listening", 20)) << device.Err();

    phone.SendTo(NetUtility::PackPacket(MsgCode::Connect, std::string("127.0.0.1")), devicePort);
    const auto answer = phone.Receive(5000);
    // The answer is dereferenced next, so a timeout must stop the test here.
    ASSERT_TRUE(answer) << device.Err();
    EXPECT_EQ(answer->bytes, NetUtility::PackPacket(MsgCode::AcceptConnect, std::string("127.0.0.1")));
    EXPECT_TRUE(device.WaitForLine("connect 127.0.0.1 answered", 10)) << device.Out();

    const auto envelope = ReminderEnvelope(scratch / "sent.data");
    phone.SendTo(NetUtility::PackPacket(MsgCode::NotionData, envelope), devicePort);
    // The stored file is read only after this line has been seen, as the packet is handled in
    // another process.
    ASSERT_TRUE(device.WaitForLine("reminders", 10)) << device.Err();
    EXPECT_EQ(ReadBytes(scratch / "device" / NotionDataGroup::Path), envelope);
    EXPECT_THAT(device.Out(), HasSubstr("reminders " + std::to_string(envelope.size()) + " bytes, 1 reminders"));

    httplib::Client uploads("127.0.0.1", uploadPort);
    uploads.set_connection_timeout(5);
    // The body "photo" is 5 bytes long, which is the count expected in the output line below.
    const auto result = uploads.Post("/uploadmedia", {{"filename", "a.jpg"}}, "photo", "image/jpeg");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_TRUE(device.WaitForLine("upload /uploadmedia 5 bytes a.jpg", 5)) << device.Out();

    // A stop on request must count as success, with exit code 0, and still print the closing line.
    EXPECT_EQ(device.Stop(10), 0) << device.Err();
    EXPECT_THAT(device.Out(), HasSubstr("tobrin-device: stopped"));
}

TEST_F(DeviceProgram, ATakenUploadPortEndsTheRunWithAReason) {
    const int taken = FreeTcpPort();
    // Holds the port until the end of the test, so the device's own bind has to fail.
    httplib::Server holder;
    ASSERT_TRUE(holder.bind_to_port("127.0.0.1", taken));

    LabProcess device = StartDevice(taken);

    EXPECT_EQ(device.WaitExit(20), 1);
    EXPECT_THAT(device.Err(), HasSubstr("cannot serve uploads on 127.0.0.1:" + std::to_string(taken)));
}

}  // namespace
}  // namespace app
