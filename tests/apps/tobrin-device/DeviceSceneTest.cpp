/*
 * Builds the device scene on a hand-driven clock and checks that a reminder's text appears once
 * its minute arrives. The reminder set is saved to bytes and passed to the controller, then the
 * engine is stepped over the minute boundary and the dialog is read. Settings paths, preferences
 * and the active scene are process-wide, so they are set up before the scene and the pointers are
 * cleared at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include <date/date.h>

#include "../../app/storage/TempFolder.h"
#include "DeviceConsole.h"
#include "DeviceScene.h"
#include "app/character/Live2dController.h"
#include "app/reminders/NotionDataGroup.h"
#include "app/settings/AssetsFolder.h"
#include "app/shell/ActiveScene.h"
#include "app/shell/user/PreferenceStore.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "platform/FakePreferences.h"

namespace app {
namespace {

using app::testing::TempFolder;

// The device's own scene on a manual clock: a reminder set handed to the controller is shown and
// spoken when the minute ticks over, which only happens if the scene steps the clock.
TEST(DeviceScene, ADueReminderIsShownInTheBubbleAtItsMinute) {
    TempFolder data;
    engine::Application::SetPersistentDataPath(data.Path().string());
    platform::FakePreferences preferences;
    PreferenceStore::Set(&preferences);
    // Monday 2026-12-21, ten seconds before 07:30.
    engine::ManualClock clock("UTC", date::sys_days{date::year{2026} / 12 / 21} + std::chrono::hours(7) +
                                         std::chrono::minutes(29) + std::chrono::seconds(50));
    {
        // The inner block destroys the engine while the clock and preferences it was built with
        // still exist.
        engine::Engine engine(clock);
        DeviceConsole console;
        DeviceLinkSettings link;
        link.announce = "127.0.0.1";  // port 0: any free one
        DeviceScene::Build(engine, link, AssetsFolder::SourceTreeFolder(), console);
        engine.StepFrames(2);

        NotionDataGroup group;
        group.Init();
        auto reminder = std::make_shared<NotionData>();
        reminder->IsAdd = true;
        reminder->Week = std::make_shared<nrbf::List<WeekType>>();
        reminder->Week->Add(WeekType::Monday);
        reminder->Hour = 7;
        reminder->Minute = 30;
        reminder->MentionContent = "喝水";
        ASSERT_TRUE(group.UpdateItem(reminder));
        Live2dController& controller = Live2dController::Instance();
        controller.LoadSyncNotionDataAndApply(group.SaveToPersistentDataPath(data / "sent.data"));
        ASSERT_TRUE(controller.CurrentDialogContent);
        // Proves that loading the set does not show the text early, so the later match must come
        // from the clock.
        EXPECT_NE(controller.CurrentDialogContent->text(), "喝水");

        // Twelve seconds from 07:29:50 reach 07:30:02, just past the due minute.
        engine.StepSeconds(12);

        EXPECT_EQ(controller.CurrentDialogContent->text(), "喝水");
        ASSERT_TRUE(controller.DialogGroup);
        EXPECT_EQ(controller.DialogGroup->alpha, 1);
    }
    // The preferences object is local, so the global pointer to it must not outlive this function.
    ActiveScene::Set(nullptr);
    PreferenceStore::Set(nullptr);
}

}  // namespace
}  // namespace app
