/*
 * Runs the phone's end of the link and the device's listener in one engine scene over loopback
 * UDP, from discovery to a reminder set that is stored and applied. SetUp seeds the preferences
 * and singletons, picks two ports and builds a scene with both ends in it. The test then advances
 * frames until the sender is connected, checks addresses and button colour, and sends a compressed
 * reminder group. The outcome is read from the temporary data folder and from the Live2dController
 * singleton.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "../storage/TempFolder.h"
#include "LoopbackPeer.h"
#include "app/character/Live2dController.h"
#include "app/design/UI_MobileHome.h"
#include "app/link/FileReceiver.h"
#include "app/link/FileSender.h"
#include "app/reminders/NotionDataGroup.h"
#include "app/reminders/TimeManager.h"
#include "app/scene/AppScene.h"
#include "app/scene/SceneTester.h"
#include "app/settings/AppSettings.h"
#include "app/shell/UIManager.h"
#include "app/shell/user/PlayerData.h"
#include "app/storage/DataUtility.h"
#include "app/storage/PreferenceKeys.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "platform/FakeAdsSdk.h"
#include "platform/FakeDeviceUtils.h"
#include "platform/FakePreferences.h"

namespace app::linktest {
namespace {

// The app's scene on the loopback profile, and the device's listener in the
// same scene on the port the app broadcasts to: both ends run on its frames.
class LinkHandshakeScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The data path and the singletons are shared by the whole process, so they get known
        // values before the scene is built and can read them.
        engine::Application::SetPersistentDataPath(dataFolder.Path().string());
        PlayerData::Instance().IsFirstOpen = 0;
        PlayerData::Instance().OwnerName.reset();
        TimeManager::Instance().Minute = -1;
        preferences.SetInt(PreferenceKeys::FirstOpen, 1);
        preferences.SetInt(PreferenceKeys::ReadLetter, 1);
        settings.Network.Profile = NetworkProfile::Loopback;
        // Both ends have to be told their ports before they bind. The probing socket is closed
        // again, so the number was free but is not reserved.
        settings.Network.PhonePort = FreeUdpPort();
        settings.Network.DevicePort = FreeUdpPort();
        settings.Network.UploadPort = 8080;
        settings.Network.Lan = {"255.255.255.255", std::nullopt};
        settings.Network.Loopback = {"127.255.255.255", "127.0.0.1"};
        AppServices services;
        services.preferences = &preferences;
        services.deviceUtils = &battery;
        services.adsSdk = &ads;
        services.settings = &settings;
        tester = std::make_unique<SceneTester>(SceneTester::EngineBuilder([&](engine::Engine& engine) {
            AppScene::Build(engine, services);
            // The receiver takes the app's ports from the other side: it listens on DevicePort and
            // its client port is PhonePort. The scene owns the component, so this pointer is good
            // only while tester lives.
            receiver = &engine.scene().CreateGameObject("FileReceiver").AddComponent<FileReceiver>();
            receiver->ListenPort = settings.Network.DevicePort;
            receiver->ClientPort = settings.Network.PhonePort;
            receiver->AnnounceAddress = "127.0.0.1";
        }));
    }
    void TearDown() override {
        // The scene goes first, while the fakes and settings its services point at still exist.
        tester.reset();
        engine::Application::SetPersistentDataPath("");
    }

    FileSender& sender() { return *tester->Find("FileSender").GetComponent<FileSender>(); }
    UI_MobileHome& home() { return *tester->Find("UIMobileHome").GetComponent<UI_MobileHome>(); }
    // Frames until condition holds, with a little real time for the socket
    // threads between them; at most about three seconds.
    bool StepUntil(const std::function<bool()>& condition) {
        // The condition is tested before each frame, so one that already holds costs no frame.
        for (int frame = 0; frame < 300; ++frame) {
            if (condition()) return true;
            tester->StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return condition();
    }

    platform::FakePreferences preferences;
    platform::FakeDeviceUtils battery;
    platform::FakeAdsSdk ads;
    AppSettings settings;
    testing::TempFolder dataFolder;
    std::unique_ptr<SceneTester> tester;
    FileReceiver* receiver = nullptr;
};

TEST_F(LinkHandshakeScene, PhoneFindsTheDeviceLightsSyncAndSendsItTheReminders) {
    ASSERT_TRUE(StepUntil([&] { return sender().IsConnect(); }));
    EXPECT_EQ(receiver->ClientIp, "127.0.0.1");
    EXPECT_EQ(sender().ServerIP, "127.0.0.1");
    EXPECT_EQ(sender().UploadModeUrl(), "http://127.0.0.1:8080/uploadmode");
    // Gives the home window a whole frame with the link up before its colour is read.
    tester->StepFrames(1);
    EXPECT_EQ(home().BtnDesignSync->targetGraphic->color(), home().SyncAliveColor);

    NotionDataGroup group;
    group.Init();
    auto reminder = std::make_shared<NotionData>();
    reminder->NotionMode = NotionType::PerDay;
    reminder->Week = std::make_shared<nrbf::List<WeekType>>();
    reminder->Week->Add(WeekType::Friday);
    reminder->Hour = 18;
    reminder->Minute = 0;
    reminder->MentionContent = "下班";
    ASSERT_TRUE(group.UpdateItem(reminder));
    // These exact bytes are expected in the stored file later, so the envelope is kept for the
    // comparison.
    const Bytes envelope = DataUtility::Compress(DataUtility::Serialize(group));
    ASSERT_TRUE(sender().SendNotionData(envelope));

    const std::filesystem::path stored = dataFolder / "notionData.data";
    ASSERT_TRUE(StepUntil([&] { return std::filesystem::exists(stored); }));
    EXPECT_EQ(testing::ReadBytes(stored), envelope);
    // No frame runs between seeing the file and this read, so the set must be applied by the end
    // of the frame that made the file visible.
    const auto& applied = Live2dController::Instance().NotionGroup;
    // Checked with ASSERT because the count and the index below would dereference null.
    ASSERT_TRUE(applied && applied->AllData);
    ASSERT_EQ(applied->AllData->Count(), 1);
    EXPECT_EQ((*applied->AllData)[0]->MentionContent, "下班");
}

}  // namespace
}  // namespace app::linktest
