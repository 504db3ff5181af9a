/*
 * Checks that name widgets copy the owner's name into a text, an input field or both, first from
 * PlayerData when they start and later whenever RecordName is called. The fixture sets the
 * preference store, the active scene and a starting name before any widget exists. Widgets take
 * the first name on an engine step, whereas a recorded name reaches them at once, so the tests
 * step once and then read straight after recording.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/shell/ActiveScene.h"
#include "app/shell/firstrun/UIWidget_UserName.h"
#include "app/shell/user/PlayerData.h"
#include "app/shell/user/PreferenceStore.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIHierarchy.h"
#include "platform/FakePreferences.h"

namespace app {
namespace {

class UIWidget_UserNameFixture : public testing::Test {
protected:
    UIWidget_UserNameFixture() {
        PreferenceStore::Set(&store);
        ActiveScene::Set(&engine.scene());
        PlayerData::Instance().OwnerName = "小明";
    }
    // PlayerData is not reset here; a name recorded by one test lasts until the next constructor
    // writes the starting one again.
    ~UIWidget_UserNameFixture() override {
        ActiveScene::Set(nullptr);
        PreferenceStore::Set(nullptr);
    }

    // The component is added before its places are filled in, which works because they are needed
    // only from the first step. A place not asked for is left unassigned.
    UIWidget_UserName& Widget(bool withText, bool withField) {
        engine::GameObject& object = engine::CreateUIObject(engine.scene(), "UserNameWidget", nullptr);
        auto& widget = object.AddComponent<UIWidget_UserName>();
        if (withText) {
            engine::GameObject& label = engine::CreateUIObject(engine.scene(), "NameText", &object.transform());
            widget.NameText = &label.AddComponent<engine::Text>();
        }
        if (withField) {
            engine::GameObject& field = engine::CreateUIObject(engine.scene(), "InputField", &object.transform());
            widget.InputField = &field.AddComponent<engine::InputField>();
        }
        return widget;
    }

    // Store and clock stand before the engine so that they are destroyed after it; the engine is
    // built on the clock.
    platform::FakePreferences store;
    engine::ManualClock clock;
    engine::Engine engine{clock};
};

TEST_F(UIWidget_UserNameFixture, ShowsTheOwnerNameFromItsFirstFrameAndEveryNameRecordedLater) {
    UIWidget_UserName& widget = Widget(true, true);
    engine.Step();
    EXPECT_EQ(widget.NameText->text(), "小明");
    EXPECT_EQ(widget.InputField->text(), "小明");

    // No step follows, so the widgets have to be updated within this call.
    PlayerData::Instance().RecordName("阿花");

    EXPECT_EQ(widget.NameText->text(), "阿花");
    EXPECT_EQ(widget.InputField->text(), "阿花");
}

TEST_F(UIWidget_UserNameFixture, AWidgetWithOnlyOneOfItsTwoPlacesFillsThatOne) {
    UIWidget_UserName& textOnly = Widget(true, false);
    UIWidget_UserName& fieldOnly = Widget(false, true);
    engine.Step();

    // Reaches both widgets, and each has to skip the place it lacks.
    PlayerData::Instance().RecordName("阿花");

    EXPECT_EQ(textOnly.NameText->text(), "阿花");
    EXPECT_EQ(fieldOnly.InputField->text(), "阿花");
}

TEST_F(UIWidget_UserNameFixture, ANameRecordedAfterAWidgetIsGoneReachesTheOthers) {
    UIWidget_UserName& gone = Widget(true, false);
    UIWidget_UserName& kept = Widget(true, false);
    engine.Step();
    // Destruction is carried out by the next step, after which the reference gone must not be
    // used. Recording a name then fails if the dead widget is still being notified.
    engine::Destroy(gone.gameObject());
    engine.Step();

    PlayerData::Instance().RecordName("阿花");

    EXPECT_EQ(kept.NameText->text(), "阿花");
}

}  // namespace
}  // namespace app
