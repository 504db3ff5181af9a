/*
 * Runs the real phone and device programs against each other in private network namespaces and
 * checks what they print and store. The fixture creates the lab, picks the ports and gives both
 * programs data folders inside one scratch folder. A test prepares its input, starts the device
 * and the phone in the order it needs, waits for the phone to finish, then compares output lines
 * and received files with what was sent. Files that a test creates midway act as signals to a
 * running phone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../app/storage/TempFolder.h"
#include "LabProcess.h"
#include "NetnsLab.h"
#include "app/design/AlbumModeData.h"
#include "app/design/AlbumModeGroup.h"
#include "app/design/PhotoData.h"
#include "app/reminders/NotionDataGroup.h"
#include "app/storage/DataUtility.h"

namespace app::e2e {
namespace {

using app::testing::ReadBytes;
using app::testing::TempFolder;
using app::testing::WriteBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// How long a phone may look for the device, and the lab programs' stop grace.
constexpr int PhoneTimeoutSeconds = 40;
// Longer than the phone's own timeout, so a phone that finds nothing can report that itself before
// the test stops waiting.
constexpr double LineWaitSeconds = 45;

// Repeatable bytes: the same seed gives the same content on each run, and different seeds keep the
// photos distinguishable.
std::vector<std::uint8_t> Pattern(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

// The device's report lines that start with "upload ", in order.
std::vector<std::string> Uploads(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("upload ", 0) == 0) lines.push_back(line);
    return lines;
}

// The phone and the device of one test in a lab of their own.
class LinkE2e : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here also skips the test's body, which would otherwise use the empty lab.
        if (const std::string why = NetnsLab::WhyNotAvailable(); !why.empty()) GTEST_SKIP() << why;
        lab.emplace();
        // The namespaces are private, so any port will do; a fresh one each run all the same.
        std::mt19937 random(std::random_device{}());
        // The top is 49997 because the two ports after the base are used too, up to 49999.
        std::uniform_int_distribution<int> pick(40000, 49997);
        const int base = pick(random);
        devicePort = base;
        phonePort = base + 1;
        uploadPort = base + 2;
    }

    LabProcess StartDevice() {
        // The ports have to match StartPhone's: the device listens on what the phone calls its
        // server port, its client port is the one the phone listens on, and both share the upload
        // port.
        return lab->Start(lab->DeviceNs(),
                          {TOBRIN_DEVICE_EXE, "--headless", "--link", "lan", "--data-dir", DeviceData().string(),
                           "--listen-port", std::to_string(devicePort), "--client-port", std::to_string(phonePort),
                           "--upload-port", std::to_string(uploadPort)},
                          scratch.Path(), "device");
    }

    LabProcess StartPhone(std::vector<std::string> more) {
        std::vector<std::string> argv{TOBRIN_PHONE_EXE,   "--data",          PhoneData().string(),
                                      "--server-port",    std::to_string(devicePort),
                                      "--listen-port",    std::to_string(phonePort),
                                      "--upload-port",    std::to_string(uploadPort),
                                      "--timeout",        std::to_string(PhoneTimeoutSeconds)};
        // The test's own arguments go last, so an option that takes a list, like the photos after
        // --design, can run to the end.
        argv.insert(argv.end(), more.begin(), more.end());
        return lab->Start(lab->PhoneNs(), argv, scratch.Path(), "phone");
    }

    // The device up and listening, then the phone.
    LabProcess StartDeviceAndWait() {
        LabProcess device = StartDevice();
        // A fatal assertion can't be used in a function that returns a value, so a device that
        // never listens is recorded as a failure and the test goes on.
        EXPECT_TRUE(device.WaitForLine("listening", LineWaitSeconds)) << device.Err();
        return device;
    }

    static void ExpectFinished(LabProcess& phone) {
        // 45 + 40 seconds leave room for the phone's whole timeout. A phone still running after
        // that yields no exit code, which fails the comparison with 0 as well.
        EXPECT_EQ(phone.WaitExit(LineWaitSeconds + PhoneTimeoutSeconds), 0) << phone.Out() << phone.Err();
    }

    std::filesystem::path DeviceData() const { return scratch / "device-data"; }
    std::filesystem::path PhoneData() const { return scratch / "phone-data"; }

    std::filesystem::path Photo(const std::string& name, std::size_t size, unsigned seed) {
        const auto path = scratch / name;
        WriteBytes(path, Pattern(size, seed));
        return path;
    }

    // Declared first and so destroyed last, after the lab. The programs are local to the test
    // bodies and are stopped before either goes.
    TempFolder scratch;
    std::optional<NetnsLab> lab;
    int devicePort = 0;
    int phonePort = 0;
    int uploadPort = 0;
};

// Latency from the device's start (the mark) to the phone's connected state, in frames.
TEST_F(LinkE2e, DiscoveryFindsADeviceStartedAfterThePhone) {
    const auto mark = scratch / "device-starts";
    LabProcess phone = StartPhone({"--mark", mark.string()});
    // Only a phone that is already broadcasting makes this a test of a device that comes later.
    ASSERT_TRUE(phone.WaitForLine("broadcasting", LineWaitSeconds)) << phone.Err();
    // Past the phone's start-up, at a random point of its 2 s broadcast cycle, so the latency
    // measured is the one a user would see.
    std::mt19937 random(std::random_device{}());
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(2000, 4000)(random)));
    // The temporary stream is closed at the end of this statement, so the file exists before the
    // device starts and the measured time includes its start-up.
    std::ofstream(mark) << "now";
    LabProcess device = StartDevice();

    ASSERT_TRUE(phone.WaitForLine("connected after", LineWaitSeconds)) << phone.Out() << phone.Err();
    ExpectFinished(phone);
    std::smatch found;
    // Kept in a variable because the match results point into this string.
    const std::string out = phone.Out();
    ASSERT_TRUE(std::regex_search(out, found, std::regex(R"(mark at frame (\d+)\n)"))) << out;
    // Read out now, since the next search overwrites the match.
    const long markFrame = std::stol(found[1]);
    ASSERT_TRUE(std::regex_search(out, found, std::regex(R"(connected after (\d+) frames to (\S+))"))) << out;
    const long latency = std::stol(found[1]) - markFrame;
    EXPECT_EQ(found[2], NetnsLab::DeviceAddress);
    EXPECT_THAT(device.Err(), HasSubstr(std::string("已回应") + NetnsLab::PhoneAddress + "的连接"));
    RecordProperty("DiscoveryLatencyFrames", std::to_string(latency));
    std::cout << "discovery latency from the device's start: " << latency << " frames\n";
    // One broadcast interval (60 frames) plus the device's start-up.
    EXPECT_GE(latency, 0);
    // With 60 frames for the broadcast interval, 90 remain for the start-up.
    EXPECT_LE(latency, 150);
}

TEST_F(LinkE2e, ReminderSetIsStoredByTheDeviceUnchanged) {
    NotionDataGroup group;
    group.Init();
    auto reminder = std::make_shared<NotionData>();
    reminder->IsAdd = true;
    // The list has to be created before a day can be added to it.
    reminder->Week = std::make_shared<nrbf::List<WeekType>>();
    reminder->Week->Add(WeekType::Friday);
    reminder->Hour = 18;
    reminder->Minute = 0;
    reminder->MentionContent = "取快递";
    ASSERT_TRUE(group.UpdateItem(reminder));
    const auto sent = scratch / "notion-sent.data";
    // The returned bytes are what both sides are measured against: the phone sends the saved file,
    // and the device's copy must match them exactly.
    const auto envelope = group.SaveToPersistentDataPath(sent);

    LabProcess device = StartDeviceAndWait();
    LabProcess phone = StartPhone({"--notion", sent.string()});

    // Waits for the device's report before looking at its file, because the phone having sent the
    // data does not show that it was stored.
    ASSERT_TRUE(device.WaitForLine("reminders", LineWaitSeconds)) << device.Out() << device.Err() << phone.Out();
    ExpectFinished(phone);
    EXPECT_THAT(phone.Out(), HasSubstr("sent reminders " + std::to_string(envelope.size()) + " bytes"));
    EXPECT_EQ(ReadBytes(DeviceData() / NotionDataGroup::Path), envelope);
    EXPECT_THAT(device.Out(), HasSubstr("reminders " + std::to_string(envelope.size()) + " bytes, 1 reminders"));
}

TEST_F(LinkE2e, DesignSyncSendsTheDesignThenItsPhotosInSlotOrder) {
    // Two backgrounds and two slot photos, in the order in which they should arrive. The sizes run
    // from 10 to 300,000 bytes, so both tiny and larger uploads are covered, and each seed is
    // different so that a mix-up would show.
    const std::vector<std::filesystem::path> photos{Photo("bg1.jpg", 70'000, 1), Photo("bg2.jpg", 1'000, 2),
                                                    Photo("slot0.jpg", 300'000, 3), Photo("slot1.jpg", 10, 4)};
    LabProcess device = StartDeviceAndWait();
    // The phone runs until this tip appears, which marks the end of the whole sync.
    std::vector<std::string> args{"--until", "同步完毕！", "--design"};
    for (const auto& photo : photos) args.push_back(photo.string());
    LabProcess phone = StartPhone(args);

    ExpectFinished(phone);
    EXPECT_THAT(Uploads(device.Out()),
                ElementsAre(::testing::StartsWith("upload /uploadmode "), "upload /uploadmedia 70000 bytes bg1.jpg",
                            "upload /uploadmedia 1000 bytes bg2.jpg", "upload /uploadmedia 300000 bytes slot0.jpg",
                            "upload /uploadmedia 10 bytes slot1.jpg"))
        << device.Err();
    // Compares contents as well, because the report lines show only names and sizes.
    for (const auto& photo : photos)
        EXPECT_EQ(ReadBytes(DeviceData() / "media" / photo.filename()), ReadBytes(photo)) << photo;
    // Undoes the storage format in reverse, decompressing first and then deserialising, to prove
    // that the stored design can be read back.
    const auto design =
        DataUtility::DeSerialize<AlbumModeGroup>(DataUtility::DeCompress(ReadBytes(DeviceData() / "AlbumModeGroupData.data")));
    ASSERT_TRUE(design);
    EXPECT_EQ(design->ModeFileName.Value(), "E2eDesign");
    ASSERT_TRUE(design->BgData && design->BgData->Photos);
    // Only the two backgrounds belong here; the slot photos are not counted.
    EXPECT_EQ(design->BgData->Photos->Count(), 2);
    EXPECT_THAT(phone.Out(), HasSubstr("tip: 正在传输照片...(1/4)"));
}

TEST_F(LinkE2e, CharacterSyncSendsTheRecordAndOnlyTheCustomTexture) {
    const auto custom = Photo("custom_face.png", 5'000, 9);
    LabProcess device = StartDeviceAndWait();
    LabProcess phone = StartPhone({"--chara-texture", custom.string(), "--until", "自定义部件传输完毕"});

    ExpectFinished(phone);
    const auto uploads = Uploads(device.Out());
    // Exactly two uploads mean that no other texture was sent. It is fatal because both entries
    // are indexed below.
    ASSERT_EQ(uploads.size(), 2u) << device.Out();
    EXPECT_THAT(uploads[0], ::testing::StartsWith("upload /uploadchara "));
    EXPECT_EQ(uploads[1], "upload /uploadcharamedia 5000 bytes custom_face.png");
    // The phone's own copy of the record is the reference, as the test does not build one itself.
    EXPECT_EQ(ReadBytes(DeviceData() / "L2dSyncData.data"), ReadBytes(PhoneData() / "L2dSyncData.data"));
    EXPECT_EQ(ReadBytes(DeviceData() / "CharaTexture" / "custom_face.png"), ReadBytes(custom));
}

TEST_F(LinkE2e, ADeviceGoneAfterDiscoveryGivesTheFailureTipsThenTheEnd) {
    // The phone holds after discovery until this file appears, which gives the test time to take
    // the device away.
    const auto go = scratch / "sync-now";
    LabProcess device = StartDeviceAndWait();
    LabProcess phone = StartPhone({"--hold", go.string(), "--until", "同步完毕！", "--design",
                                   Photo("a.jpg", 100, 5).string()});
    ASSERT_TRUE(phone.WaitForLine("holding", LineWaitSeconds)) << phone.Out() << phone.Err();
    // Stop returns after the device has ended, so the sync released below can't still reach it.
    // Exit code 0 shows that it shut down in order on SIGTERM.
    EXPECT_EQ(device.Stop(10), 0) << device.Err();
    std::ofstream(go) << "go";

    ExpectFinished(phone);
    const std::string out = phone.Out();
    const auto failure = out.find("tip: Tobrin未连接！");
    ASSERT_NE(failure, std::string::npos) << out;
    // Searches from the failure onwards, so the closing tip counts only when it comes after the
    // failure tip.
    EXPECT_NE(out.find("tip: 同步完毕！", failure), std::string::npos) << out;
    // The output is in a file and can still be read after the device has ended.
    EXPECT_THAT(Uploads(device.Out()), ::testing::IsEmpty());
}

TEST_F(LinkE2e, DiscoverySucceedsWithFivePercentLossOnTheBridge) {
    try {
        // Set before either program starts, so the first broadcasts are already subject to the
        // loss. A machine that can't drop packets skips the test instead of failing it.
        lab->SetLoss(5, TOBRIN_RANDOM_DROP_OBJECT);
    } catch (const std::runtime_error& failure) {
        GTEST_SKIP() << "no way to drop packets here (neither netem nor XDP): " << failure.what();
    }
    LabProcess device = StartDeviceAndWait();
    // Without further arguments the phone only has to connect. At one broadcast every 2 s it gets
    // about 20 tries within its 40 s, so single losses should not matter.
    LabProcess phone = StartPhone({});

    // Not fatal, so the phone's exit code is checked and reported as well.
    EXPECT_TRUE(phone.WaitForLine("connected after", LineWaitSeconds)) << phone.Out() << phone.Err();
    ExpectFinished(phone);
}

}  // namespace
}  // namespace app::e2e
