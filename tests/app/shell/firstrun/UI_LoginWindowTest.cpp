/*
 * Walks through the first launch: greeting, name card, privacy agreement, recorded name,
 * congratulation and the closing of the window. Confirming a name passes several gates, namely
 * that it is not empty, has at most six code units and has the privacy agreement; each refusal
 * shows its own prompt and leaves the card usable. Only a name that passes is stored, starts the
 * advertising SDK and closes the window. Most tests therefore launch, wait for the card and agree
 * before they type, and leave out a step to test its gate.
 */
#include <gtest/gtest.h>

#include <string>

#include "FirstRunSceneFixture.h"
#include "app/character/Live2dController.h"
#include "app/design/UI_DesignMenuBar.h"
#include "app/shell/UIManager.h"
#include "app/shell/firstrun/UI_LoginWindow.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "app/shell/user/PlayerData.h"
#include "app/shell/user/UserFunctionData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/InputField.h"

namespace app::firstruntest {
namespace {

using LoginWindowTest = FirstRunSceneFixture;

TEST_F(LoginWindowTest, AFreshInstallGreetsFirstAndOnlyThenLetsTheNameBeTyped) {
    Launch();
    EXPECT_TRUE(login().IsShow());
    EXPECT_EQ(Alpha("UILoginWindow/ImgText01"), 0.0f);

    // Half a second of quiet before the first line starts to fade in.
    tester().WaitSeconds(0.4);
    // Launch has already run one frame, so this is slightly more than 0.4 seconds in and still
    // within the half second of quiet.
    EXPECT_EQ(Alpha("UILoginWindow/ImgText01"), 0.0f);
    tester().WaitSeconds(0.3);
    EXPECT_GT(Alpha("UILoginWindow/ImgText01"), 0.0f);
    // The lines fade one after the other: 0.7 seconds in, the first has begun and the second has
    // not.
    EXPECT_EQ(Alpha("UILoginWindow/ImgText02"), 0.0f);
    EXPECT_TRUE(Live2dController::Instance().AudioBlocked);

    // The card fades in untouchable; a press on its button meanwhile does nothing.
    while (Alpha("UILoginWindow/NormalCanvas") == 0.0f) tester().StepFrames(1);
    // Both lines are complete by the first frame in which the card is visible at all.
    EXPECT_EQ(Alpha("UILoginWindow/ImgText01"), 1.0f);
    EXPECT_EQ(Alpha("UILoginWindow/ImgText02"), 1.0f);
    EXPECT_FALSE(Touchable("UILoginWindow/NormalCanvas"));
    // The name is still empty, so a press that got through would bring up the prompt; its absence
    // shows that the touch was blocked.
    tester().Tap("UILoginWindow/BtnCompleted");
    EXPECT_FALSE(Shown("UITipWindow/ConfirmItem"));

    WaitForNameCard();
    EXPECT_EQ(Alpha("UILoginWindow/NormalCanvas"), 1.0f);
}

TEST_F(LoginWindowTest, ConfirmingNoNameAsksForOneAndKeepsTheWindow) {
    Launch();
    WaitForNameCard();

    tester().Tap("UILoginWindow/BtnCompleted");

    EXPECT_TRUE(Shown("UITipWindow/ConfirmItem"));
    EXPECT_EQ(tester().ReadText("UITipWindow/ConfirmItem/Content"), "称呼不能为空哦");
    EXPECT_EQ(tester().ReadText("UITipWindow/ConfirmItem/BtnText"), "收 到");
    EXPECT_TRUE(Touchable("UILoginWindow/NormalCanvas"));
    // Stricter than looking for the name: a refused confirmation may not write anything to the
    // store.
    EXPECT_TRUE(store.writes.empty());
}

// The label becomes part of the test name and so stays plain ASCII; the name is what gets typed.
struct NameCase {
    const char* label;
    const char* name;
    bool accepted;
};

class NameRuleTest : public FirstRunSceneFixture, public ::testing::WithParamInterface<NameCase> {};

// Lengths count UTF-16 code units: a character outside the basic plane counts two.
TEST_P(NameRuleTest, SixCodeUnitsPassSevenAreRefusedWithTheTypedTextKept) {
    const NameCase& tested = GetParam();
    Launch();
    WaitForNameCard();
    // With the agreement given beforehand, a refusal can come only from the name itself.
    AgreeToPrivacy();

    EnterName(tested.name);

    if (tested.accepted) {
        EXPECT_EQ(StoredName(), tested.name);
        EXPECT_EQ(tester().ReadText("UILoginWindow/UserName"), tested.name);
        EXPECT_FALSE(Shown("UITipWindow/ConfirmItem"));
    } else {
        EXPECT_TRUE(Shown("UITipWindow/ConfirmItem"));
        EXPECT_EQ(tester().ReadText("UITipWindow/ConfirmItem/Content"), "称呼最多六个字哦");
        EXPECT_EQ(tester().ReadText("UITipWindow/ConfirmItem/BtnText"), "收 到");
        EXPECT_FALSE(store.HasKey("OwnerName"));
        // The field still holds the refused text, so the user can shorten it instead of typing it
        // again.
        EXPECT_EQ(login().NameInput->text(), tested.name);
        EXPECT_TRUE(Touchable("UILoginWindow/NormalCanvas"));
    }
}

// Three emoji are 3 x 2 = 6 units and pass; one more letter makes 7. Six Han characters are 18
// bytes in UTF-8, so counting bytes would refuse them. Three spaces count as a name, since the
// text is not trimmed before the empty check.
INSTANTIATE_TEST_SUITE_P(Names, NameRuleTest,
                         ::testing::Values(NameCase{"SixHan", "六个字的称呼", true},
                                         NameCase{"SevenHan", "七个字的好称呼", false},
                                         NameCase{"SixLatin", "Robin6", true},
                                         NameCase{"SevenLatin", "Robin67", false},
                                         NameCase{"ThreeEmojiAreSixUnits", "😀😀😀", true},
                                         NameCase{"ThreeEmojiAndALetterAreSeven", "😀😀😀a", false},
                                         NameCase{"OnlySpaces", "   ", true}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.label; });

TEST_F(LoginWindowTest, AValidNameWithoutTheAgreementShowsThePrivacyPromptInstead) {
    Launch();
    WaitForNameCard();

    EnterName("小明");

    // The name is fine, so the missing agreement is what stops it; nothing is stored and the card
    // stays open for another try.
    EXPECT_TRUE(Shown("UITipWindow/UserFirstPrivacyItem"));
    EXPECT_FALSE(store.HasKey("OwnerName"));
    EXPECT_TRUE(Touchable("UILoginWindow/NormalCanvas"));
}

TEST_F(LoginWindowTest, TheServicePanelAloneNeitherTicksTheBoxNorLetsTheNameThrough) {
    Launch();
    WaitForNameCard();
    OpenAgreementPanels();
    ASSERT_TRUE(Shown("UITipWindow/Sevices"));

    tester().Tap("UITipWindow/Sevices/BtnService");
    // The privacy panel is still open over the card, so the name is set and the button pressed
    // directly instead of by touch.
    login().NameInput->SetText("小明");
    Press("UILoginWindow/BtnCompleted");

    EXPECT_FALSE(Shown("UILoginWindow/CheckCanvas"));
    EXPECT_TRUE(Shown("UITipWindow/UserFirstPrivacyItem"));
    EXPECT_FALSE(store.HasKey("OwnerName"));
}

TEST_F(LoginWindowTest, ThePrivacyPanelAloneTicksTheBoxAndLetsTheNameThrough) {
    Launch();
    WaitForNameCard();
    OpenAgreementPanels();

    // The service panel lies on top of this button, so a tap would not reach it.
    Press("UITipWindow/Privacy/BtnPrivacy");
    login().NameInput->SetText("小明");
    Press("UILoginWindow/BtnCompleted");

    EXPECT_TRUE(Shown("UILoginWindow/CheckCanvas"));
    // The privacy agreement alone opens the gate; the service one is still missing when the name
    // is stored.
    EXPECT_FALSE(UserFunctionData::Instance().AgreeUserService);
    EXPECT_EQ(StoredName(), "小明");
}

TEST_F(LoginWindowTest, PressingTheTickedBoxWithdrawsBothAgreementsAndTheTick) {
    Launch();
    WaitForNameCard();
    AgreeToPrivacy();
    ASSERT_TRUE(Shown("UILoginWindow/CheckCanvas"));
    ASSERT_TRUE(UserFunctionData::Instance().AgreeUserService);

    // The same box that opens the prompt when unticked clears the agreements when ticked, and no
    // prompt follows.
    tester().Tap("UILoginWindow/CheckToggle");

    EXPECT_FALSE(Shown("UILoginWindow/CheckCanvas"));
    EXPECT_FALSE(UserFunctionData::Instance().AgreeUserPrivacy);
    EXPECT_FALSE(UserFunctionData::Instance().AgreeUserService);
    EXPECT_FALSE(Shown("UITipWindow/UserFirstPrivacyItem"));
}

TEST_F(LoginWindowTest, ARecordedNameIsStoredAndTheNextLaunchSkipsTheFirstRun) {
    Launch();
    WaitForNameCard();
    AgreeToPrivacy();
    // Agreeing is not enough to start the SDK; the name has to be recorded first.
    EXPECT_EQ(ads.starts, 0);

    EnterName("小明");

    EXPECT_EQ(StoredName(), "小明");
    EXPECT_EQ(StoredFlag("FirstOpen"), 1);
    EXPECT_EQ(PlayerData::Instance().OwnerName, "小明");
    EXPECT_FALSE(Touchable("UILoginWindow/NormalCanvas"));
    // The advertising SDK starts now, and no splash ad follows.
    ASSERT_EQ(ads.starts, 1);
    // Reports a successful start and gives the app a frame to react, the point at which a splash
    // ad would be requested.
    ads.FinishStart(true);
    tester().StepFrames(1);
    EXPECT_TRUE(ads.loads.empty());

    // Launching again resets PlayerData, so the name found below can only have come from the
    // store.
    Relaunch();
    EXPECT_FALSE(login().IsShow());
    EXPECT_EQ(Alpha("UILoginWindow"), 0.0f);
    EXPECT_EQ(PlayerData::Instance().OwnerName, "小明");
}

class ClosingTest : public FirstRunSceneFixture {
protected:
    // Frames from the confirmation until the window has faded out and is hidden.
    int ConfirmAndWaitForTheWindowToClose() {
        WaitForNameCard();
        AgreeToPrivacy();
        EnterName("小明");
        // Counts from 1, so the result is the number of frames stepped since the name was
        // confirmed.
        for (int frame = 1; frame <= 10 * SceneTester::FramesPerSecond; ++frame) {
            tester().StepFrames(1);
            if (!login().IsShow()) return frame;
        }
        // The helper returns a value, so FAIL cannot be used here. The 0 returned lies below the
        // lower bound of the test that checks the duration.
        ADD_FAILURE() << "the first-run window never closed";
        return 0;
    }
};

TEST_F(ClosingTest, TheCongratulationFadesInThenTheWindowFadesOutAndTheUnreadLetterFollows) {
    Launch();
    const int frames = ConfirmAndWaitForTheWindowToClose();

    // Fade in to 0.95, two seconds of pause, half a second of fade out.
    EXPECT_GE(frames, static_cast<int>(2.5 * SceneTester::FramesPerSecond));
    // 2 + 0.5 = 2.5 seconds are fixed, which leaves at most one second for the fade in.
    EXPECT_LE(frames, static_cast<int>(3.5 * SceneTester::FramesPerSecond));
    EXPECT_EQ(Alpha("UILoginWindow"), 0.0f);
    EXPECT_FALSE(Touchable("UILoginWindow"));
    // Only the window's own group fades out; the congratulation inside keeps its alpha and is
    // hidden through its parent.
    EXPECT_GE(Alpha("UILoginWindow/CongratuCanvas"), 0.95f);
    EXPECT_TRUE(Shown("UITipWindow/LetterTipWindow"));
}

TEST_F(ClosingTest, WithTheLetterReadNoLetterFollows) {
    // Has to be in the store before Launch builds the scene.
    store.values["ReadLetter"] = std::int32_t{1};
    Launch();

    ConfirmAndWaitForTheWindowToClose();

    EXPECT_FALSE(Shown("UITipWindow/LetterTipWindow"));
}

TEST_F(ClosingTest, WithoutACharacterWidgetTheCharacterStaysUntouchable) {
    Launch();
    // Set after the launch to give a known start, so a true value at the end could only come from
    // closing the window.
    Live2dController::Instance().CanInteract = false;

    ConfirmAndWaitForTheWindowToClose();

    EXPECT_FALSE(Live2dController::Instance().CanInteract);
}

TEST_F(ClosingTest, WithACharacterWidgetInTheDesignBarTheCharacterTakesTouchesAfterwards) {
    Launch();
    // An empty object is enough, since what counts is that the bar has a current widget. The bar
    // exists only after Launch, so this cannot be done earlier.
    shell().UIDesignMenuBar->curCharaIns = &tester().scene().CreateGameObject("CharaWidget");
    Live2dController::Instance().CanInteract = false;

    ConfirmAndWaitForTheWindowToClose();

    EXPECT_TRUE(Live2dController::Instance().CanInteract);
}

}  // namespace
}  // namespace app::firstruntest
