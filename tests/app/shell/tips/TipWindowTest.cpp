/*
 * These tests cover the messages of the tip window: pooled toasts, dialogs with one or two
 * buttons, the progress dialog, the input mask and the agreement panels. They show a message
 * through the tip window, step frames or wait, tap by path, then check visibility, callbacks and
 * the shared tips flag. That flag is a single value and not a count, so dismissing one message can
 * lower it while another is still up. Several tests fix this behaviour on purpose.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TipSceneFixture.h"
#include "app/shell/tips/UI_TipItem.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "app/shell/user/UserFunctionData.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace app::tipstest {
namespace {

using Callback = UI_TipItem::Callback;

class ToastTest : public TipSceneFixture {
protected:
    // Counts inactive objects as well, and the dialogs are tip items too. The number is therefore
    // useful only as a difference from an earlier count.
    std::size_t ToastObjects() {
        return tester.scene().FindObjectsOfType<UI_TipItem>(true).size();
    }
};

TEST_F(ToastTest, TwoInOneFrameAreUpTogetherThenBothReturnToThePool) {
    // Taken before the first toast, so the later checks measure just the objects that the toasts
    // add.
    const std::size_t before = ToastObjects();
    window().ShowTips("第一条", true);
    window().ShowTips("第二条", true);
    tester.StepFrames(1);

    ASSERT_EQ(ChildCount("UITipWindow/TipRoot"), 2);
    EXPECT_TRUE(Shown("TipRoot/TipItem"));
    EXPECT_TRUE(UI_TipWindow::IsTipsShow());
    EXPECT_EQ(ToastObjects(), before + 2);

    // Slightly longer than a toast's display time, so both have gone back to the pool.
    tester.WaitSeconds(1.1);
    EXPECT_EQ(ChildCount("UITipWindow/TipRoot"), 0);
    EXPECT_EQ(ChildCount("UITipWindow/CacheRoot"), 2);
    EXPECT_FALSE(Shown("CacheRoot/TipItem"));
    EXPECT_FALSE(UI_TipWindow::IsTipsShow());

    // Later showings take from the pool: no new objects.
    window().ShowTips("第三条", true);
    window().ShowTips("第四条", true);
    // Still two above the start: the third and fourth toasts reuse the first two objects, which
    // also empties the cache.
    EXPECT_EQ(ToastObjects(), before + 2);
    EXPECT_EQ(ChildCount("UITipWindow/CacheRoot"), 0);
}

TEST_F(ToastTest, ToastIsUpUntilItsDisplayTimeHasPassed) {
    window().ShowTips("提示", true);
    // The two waits bracket the display time: the toast is still up after 0.9 seconds and gone
    // after 1.1.
    tester.WaitSeconds(0.9);
    EXPECT_TRUE(Shown("TipRoot/TipItem"));
    tester.WaitSeconds(0.2);
    EXPECT_EQ(ChildCount("UITipWindow/TipRoot"), 0);
}

TEST_F(ToastTest, DismissingOneOfTwoClearsTheFlagWhileTheOtherIsUp) {
    window().ShowTips("留下", false);
    window().ShowTips("点掉", false);
    tester.StepFrames(1);
    // Confirms that the column keeps the order of showing, so index 1 is the later toast and the
    // tap below hits the earlier one.
    UI_TipItem& second = *tester.Find("TipRoot").transform().GetChild(1).gameObject().GetComponent<UI_TipItem>();
    ASSERT_EQ(second.Content->text(), "点掉");

    tester.Tap("TipRoot/TipItem");  // the first in the column
    // The flag drops although the other toast is still visible, because a dismissal doesn't look
    // at what else is up.
    EXPECT_FALSE(UI_TipWindow::IsTipsShow());
    ASSERT_EQ(ChildCount("UITipWindow/TipRoot"), 1);
    EXPECT_EQ(tester.ReadText("TipRoot/TipItem/Content"), "点掉");
    EXPECT_TRUE(Shown("TipRoot/TipItem"));
}

TEST_F(ToastTest, WithoutAutoDispelItStaysUntilTappedAndIsTimedOnItsNextUse) {
    window().ShowTips("请点我", false);
    // Three seconds is well past the time after which a timed toast disappears.
    tester.WaitSeconds(3);
    ASSERT_TRUE(Shown("TipRoot/TipItem"));

    tester.Tap("TipRoot/TipItem");
    EXPECT_EQ(ChildCount("UITipWindow/CacheRoot"), 1);

    // Reuses the object that was just dismissed by hand. Its untimed setting must not stick, or
    // this toast would stay up.
    window().ShowTips("自动消失", true);
    tester.WaitSeconds(1.1);
    EXPECT_EQ(ChildCount("UITipWindow/TipRoot"), 0);
    EXPECT_EQ(ChildCount("UITipWindow/CacheRoot"), 1);
}

class DialogTest : public TipSceneFixture {};

// The second showing replaces the text and the callback of the first while the dialog is still up.
// The first callback is dropped without being run.
TEST_F(DialogTest, ConfirmShownAgainRunsOnlyTheSecondCallback) {
    std::vector<std::string> ran;
    window().ShowConfirmTip("第一次", "知道了", [&](UI_TipItem&) { ran.push_back("first"); });
    window().ShowConfirmTip("第二次", "好 的", [&](UI_TipItem&) { ran.push_back("second"); });
    tester.StepFrames(1);
    EXPECT_EQ(tester.ReadText("ConfirmItem/Content"), "第二次");
    EXPECT_EQ(tester.ReadText("ConfirmItem/BtnText"), "好 的");
    EXPECT_TRUE(UI_TipWindow::IsTipsShow());

    tester.Tap("UITipWindow/ConfirmItem/BtnClick");
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
    EXPECT_FALSE(Shown("UITipWindow/ConfirmItem"));
    EXPECT_FALSE(UI_TipWindow::IsTipsShow());
}

// Both dialogs take the same arguments, so one body runs over pointers to their show methods. A
// null callback is allowed and the button still closes the dialog.
TEST_F(DialogTest, OneButtonDialogsWithoutCallbackOnlyClose) {
    using Show = void (UI_TipWindow::*)(const std::string&, const std::string&, Callback);
    struct Case {
        const char* path;
        Show show;
    };
    for (const Case& c : {Case{"UITipWindow/ConfirmItem", &UI_TipWindow::ShowConfirmTip},
                          Case{"UITipWindow/TextureTipItem", &UI_TipWindow::ShowTextureTip}}) {
        SCOPED_TRACE(c.path);
        (window().*c.show)("请先连接Tobrin", "好 的", nullptr);
        tester.StepFrames(1);
        ASSERT_TRUE(Shown(c.path));
        EXPECT_EQ(tester.ReadText(std::string(c.path) + "/BtnText"), "好 的");
        tester.Tap(std::string(c.path) + "/BtnClick");
        EXPECT_FALSE(Shown(c.path));
        EXPECT_FALSE(UI_TipWindow::IsTipsShow());
    }
}

// Both callbacks are given on every pass and the counters start at zero again, so a press that ran
// the wrong one or both would show up.
TEST_F(DialogTest, ChooseRunsExactlyTheCallbackOfThePressedButton) {
    struct Case {
        const char* button;
        int clicks;
        int cancels;
    };
    for (const Case& c : {Case{"BtnClick", 1, 0}, Case{"BtnCancel", 0, 1}}) {
        SCOPED_TRACE(c.button);
        int clicks = 0;
        int cancels = 0;
        window().ShowChoseTip("删除这条提醒？", "删 除", "再想想", [&](UI_TipItem&) { ++clicks; },
                              [&](UI_TipItem&) { ++cancels; });
        tester.StepFrames(1);
        EXPECT_EQ(tester.ReadText("ChoseItem/BtnText"), "删 除");
        EXPECT_EQ(tester.ReadText("ChoseItem/BtnCancelText"), "再想想");

        tester.Tap(std::string("UITipWindow/ChoseItem/") + c.button);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(cancels, c.cancels);
        EXPECT_FALSE(Shown("UITipWindow/ChoseItem"));
        EXPECT_FALSE(UI_TipWindow::IsTipsShow());
    }
}

// On cancel the callback comes first and the hiding after it, so the callback can still see the
// dialog. The item then lets go of the callback, which here refers to a local variable of the
// test.
TEST_F(DialogTest, CancelCallbackRunsWhileTheDialogIsStillUpAndIsDroppedAfterwards) {
    bool shownDuringCancel = false;
    window().ShowChoseTip("离开编辑？", "离 开", "取 消", nullptr,
                          [&](UI_TipItem&) { shownDuringCancel = Shown("UITipWindow/ChoseItem"); });
    tester.StepFrames(1);
    tester.Tap("UITipWindow/ChoseItem/BtnCancel");
    EXPECT_TRUE(shownDuringCancel);
    EXPECT_FALSE(window().ChoseItem->OnCancel);
}

// The toast raises the flag from inside the callback. Dismissing the dialog must therefore not
// lower the flag after the callback has run, or the new toast would be up with the flag down.
TEST_F(DialogTest, CallbackThatShowsAnotherMessageLeavesTheFlagSet) {
    window().ShowConfirmTip("上传失败", "重 试", [&](UI_TipItem&) { window().ShowTips("正在重试", true); });
    tester.StepFrames(1);
    tester.Tap("UITipWindow/ConfirmItem/BtnClick");
    EXPECT_TRUE(UI_TipWindow::IsTipsShow());
    EXPECT_TRUE(Shown("TipRoot/TipItem"));
}

TEST_F(DialogTest, DismissalByTimeDependsOnKeepingTheMarkAcrossDismissals) {
    // The layout keeps the dialogs' mark; an item that does not is timed from its second showing.
    for (bool dontRecycle : {true, false}) {
        SCOPED_TRACE(dontRecycle);
        window().ConfirmItem->DontRecycle = dontRecycle;
        window().ShowConfirmTip("第一次", "好 的", nullptr);
        tester.WaitSeconds(2);
        ASSERT_TRUE(Shown("UITipWindow/ConfirmItem"));
        tester.Tap("UITipWindow/ConfirmItem/BtnClick");

        window().ShowConfirmTip("第二次", "好 的", nullptr);
        tester.WaitSeconds(2);
        // After two seconds the dialog is still up if it keeps the mark and gone if it doesn't, so
        // the expected result equals the loop variable.
        EXPECT_EQ(Shown("UITipWindow/ConfirmItem"), dontRecycle);
        // Closes the dialog that is still up, so the next pass starts with it hidden.
        if (dontRecycle) tester.Tap("UITipWindow/ConfirmItem/BtnClick");
    }
}

class ProgressTest : public TipSceneFixture {};

// Recomputes the bar frame by frame from the same frame time and compares after each step. The
// expected value feeds on itself and not on the bar, so a deviation can't hide by being carried
// along.
TEST_F(ProgressTest, BarMovesByTwiceTheFrameTimeOfTheDistanceAndSnapsNearTheTarget) {
    window().ShowProgressTip("同步中...", nullptr);
    window().UpdateProgressTip("同步中 0/5", 0.8f);
    EXPECT_EQ(tester.ReadText("ProgressItem/Content"), "同步中 0/5");

    float expected = Bar();
    ASSERT_EQ(expected, 0.0f);
    int frames = 0;
    // An exact comparison is enough to end the loop, because the snap assigns the very same 0.8f.
    while (expected != 0.8f) {
        ASSERT_LT(++frames, 200) << "the bar never reached its target";
        tester.StepFrames(1);
        // Clamped so that a frame longer than half a second lands on the target and doesn't
        // overshoot it.
        const float step = std::clamp(engine::Time::deltaTime() * 2, 0.0f, 1.0f);
        // With a frame of 1/60 second the step is about 0.033, so the first move goes from 0 to
        // about 0.027. Moves shrink as the distance does, and once 0.05 or less is left the bar
        // jumps to 0.8.
        expected = 0.8f - expected <= 0.05f ? 0.8f : expected + (0.8f - expected) * step;
        ASSERT_FLOAT_EQ(Bar(), expected) << "frame " << frames;
    }
    // Arriving must also end the smoothing, so that later frames leave the bar alone.
    EXPECT_FALSE(window().ProgressItem->SetTargetProgress);
    // Rules out a bar that jumps straight to its target.
    EXPECT_GT(frames, 10);
}

TEST_F(ProgressTest, ForcedUpdateJumpsAndStopsAnySmoothing) {
    window().ShowProgressTip("同步中...", nullptr);
    // Starts smoothing towards a lower target. If it went on after the forced update, the five
    // frames below would pull the bar back from 0.8 towards 0.3.
    window().UpdateProgressTip("", 0.3f);
    window().UpdateProgressTipForce("同步中 4/5", 0.8f);
    EXPECT_FLOAT_EQ(Bar(), 0.8f);
    tester.StepFrames(5);
    EXPECT_FLOAT_EQ(Bar(), 0.8f);
    EXPECT_EQ(tester.ReadText("ProgressItem/Content"), "同步中 4/5");
}

TEST_F(ProgressTest, ButtonRespondsOnlyOnceCompletedAndDismissalEmptiesTheBar) {
    int clicks = 0;
    window().ShowProgressTip("同步中...", [&](UI_TipItem&) { ++clicks; });
    window().UpdateProgressTipForce("同步中...", 0.5f);
    tester.StepFrames(1);
    // Half-way through, a tap must neither close the dialog nor run the callback.
    tester.Tap("UITipWindow/ProgressItem/BtnClick");
    EXPECT_TRUE(Shown("UITipWindow/ProgressItem"));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(UI_TipWindow::IsTipsShow());

    window().SetProgressTipCompleted("同步完毕！");
    EXPECT_FLOAT_EQ(Bar(), 1.0f);
    EXPECT_EQ(tester.ReadText("ProgressItem/Content"), "同步完毕！");
    tester.Tap("UITipWindow/ProgressItem/BtnClick");
    EXPECT_FALSE(Shown("UITipWindow/ProgressItem"));
    EXPECT_EQ(clicks, 1);
    // Dismissal resets the bar, so the next showing doesn't begin with a full one.
    EXPECT_FLOAT_EQ(Bar(), 0.0f);

    // Once completed, the button responds from then on.
    window().ShowProgressTip("再次同步...", [&](UI_TipItem&) { ++clicks; });
    // This showing has had no completion call of its own, yet its button works, as the state set
    // by the earlier completion outlives the dismissal.
    tester.StepFrames(1);
    tester.Tap("UITipWindow/ProgressItem/BtnClick");
    EXPECT_EQ(clicks, 2);
}

// The confirm dialog has no bar to move. The next frame must cope with that and end the smoothing
// instead of trying again on later frames.
TEST_F(ProgressTest, SmoothingOnAnItemWithoutABarOnlyStops) {
    UI_TipItem& confirm = *window().ConfirmItem;
    confirm.UpdateProgress(0.5f);
    tester.StepFrames(1);
    EXPECT_FALSE(confirm.SetTargetProgress);
}

class MaskTest : public TipSceneFixture {};

TEST_F(MaskTest, MaskKeepsPressesFromWhatLiesBeneathUntilHidden) {
    int clicks = 0;
    window().ShowConfirmTip("看完动画再点", "好 的", [&](UI_TipItem&) { ++clicks; });
    // Shown after the dialog, so the dialog is already up underneath when the mask starts taking
    // the presses.
    window().ShowMask(true);
    tester.StepFrames(1);
    EXPECT_TRUE(UI_TipWindow::IsTipsShow());
    tester.Tap("UITipWindow/ConfirmItem/BtnClick");
    EXPECT_EQ(clicks, 0);

    window().ShowMask(false);
    EXPECT_FALSE(Shown("UITipWindow/Mask"));
    // Hiding the mask lowers the flag even though the dialog beneath is still up and still answers
    // the tap below.
    EXPECT_FALSE(UI_TipWindow::IsTipsShow());
    tester.Tap("UITipWindow/ConfirmItem/BtnClick");
    EXPECT_EQ(clicks, 1);
}

class AgreementTest : public TipSceneFixture {};

// Follows the whole agreement path: the prompt opens both panels together, and each panel records
// its own consent. The combined answer turns true only after the second one.
TEST_F(AgreementTest, PrivacyPromptOpensBothPanelsAndEachAgreementIsRecorded) {
    window().ShowPrivacyLoginTip();
    tester.StepFrames(1);
    EXPECT_TRUE(Shown("UITipWindow/UserFirstPrivacyItem"));
    tester.Tap("UITipWindow/UserFirstPrivacyItem/BtnClick");
    EXPECT_FALSE(Shown("UITipWindow/UserFirstPrivacyItem"));
    EXPECT_TRUE(Shown("UITipWindow/Sevices"));
    EXPECT_TRUE(Shown("UITipWindow/Privacy"));
    EXPECT_TRUE(UI_TipWindow::IsTipsShow());

    tester.Tap("UITipWindow/Sevices/BtnService");
    EXPECT_FALSE(Shown("UITipWindow/Sevices"));
    // The flag is already down here while the privacy panel is still waiting for its answer.
    EXPECT_FALSE(UI_TipWindow::IsTipsShow());
    EXPECT_TRUE(UserFunctionData::Instance().AgreeUserService);
    EXPECT_FALSE(UserFunctionData::Instance().AgreeUserPrivacy);

    tester.Tap("UITipWindow/Privacy/BtnPrivacy");
    EXPECT_FALSE(Shown("UITipWindow/Privacy"));
    EXPECT_TRUE(UserFunctionData::Instance().IsAllServiceAgree());
    // Agreements live for the run only.
    EXPECT_TRUE(store.writes.empty());
}

// Calls the two show methods separately, to make sure that neither brings up the other panel as
// the prompt does.
TEST_F(AgreementTest, EachPanelCanBeShownAlone) {
    window().ShowServices();
    EXPECT_TRUE(Shown("UITipWindow/Sevices"));
    EXPECT_FALSE(Shown("UITipWindow/Privacy"));
    EXPECT_TRUE(UI_TipWindow::IsTipsShow());
    tester.StepFrames(1);
    tester.Tap("UITipWindow/Sevices/BtnService");

    window().ShowPrivacy();
    EXPECT_TRUE(Shown("UITipWindow/Privacy"));
    EXPECT_FALSE(Shown("UITipWindow/Sevices"));
}

}  // namespace
}  // namespace app::tipstest
