/*
 * These tests press the buttons of the letter window in the small tip scene and check what each
 * press leaves behind. The fixture shows the letter before the test body begins. Results are read
 * from four places: the alpha of the windows, the shared tips flag, the preference writes and the
 * links or clipboard texts recorded by the fake platform.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TipSceneFixture.h"
#include "app/shell/tips/UI_LetterWindow.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "app/shell/user/UserFunctionData.h"
#include "platform/FakePreferences.h"

namespace app::tipstest {
namespace {

using platform::FakePreferences;

// The constructor shows the letter through the tip window, not through a start-up sequence, so the
// tips flag is still raised when a test begins.
class LetterTest : public TipSceneFixture {
protected:
    LetterTest() {
        window().ShowLetterWindow();
        tester.StepFrames(1);
    }
    const std::vector<std::string>& opened() { return tester.fakePlatform().openedUrls; }
};

TEST_F(LetterTest, ShowingItRaisesTheFlag) {
    EXPECT_TRUE(Shown("UITipWindow/LetterTipWindow"));
    EXPECT_TRUE(UI_TipWindow::IsTipsShow());
}

TEST_F(LetterTest, ReadOpensTheProductPageAndRecordsTheLetterAsRead) {
    tester.Tap("LetterTipWindow/BtnRead");
    EXPECT_EQ(opened(), std::vector<std::string>{AlbumUrl});
    EXPECT_FALSE(Shown("UITipWindow/LetterTipWindow"));
    EXPECT_FALSE(UI_TipWindow::IsTipsShow());
    // The log must hold exactly this one write, so recording the letter twice or storing another
    // key would fail.
    EXPECT_EQ(store.writes, (std::vector<FakePreferences::Write>{{"ReadLetter", platform::PreferenceValue{1}}}));
    EXPECT_TRUE(UserFunctionData::Instance().HasReadLetter());
}

TEST_F(LetterTest, BackOnlyClosesIt) {
    tester.Tap("LetterTipWindow/BtnBack");
    EXPECT_FALSE(Shown("UITipWindow/LetterTipWindow"));
    EXPECT_FALSE(UI_TipWindow::IsTipsShow());
    // With no write, the letter still counts as unread in the store.
    EXPECT_TRUE(store.writes.empty());
    EXPECT_TRUE(opened().empty());
}

TEST_F(LetterTest, FeedbackOpensTheQuestionnaireAndTheLetterStays) {
    tester.Tap("LetterTipWindow/BtnFeedBack");
    EXPECT_EQ(opened(), std::vector<std::string>{FeedBackUrl});
    EXPECT_TRUE(Shown("UITipWindow/LetterTipWindow"));
    // Opening the questionnaire must not mark the letter as read, which Read alone does among the
    // buttons tested here.
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(LetterTest, CallUsCopiesTheContactAndConfirmsOverTheLetter) {
    tester.Tap("LetterTipWindow/BtnCallUs");
    EXPECT_EQ(tester.fakePlatform().clipboardWrites, std::vector<std::string>{ContactId});
    EXPECT_TRUE(Shown("UITipWindow/ConfirmItem"));
    EXPECT_EQ(tester.ReadText("ConfirmItem/Content"), "已复制联系方式至剪贴板~");
    EXPECT_EQ(tester.ReadText("ConfirmItem/BtnText"), "好 的");

    // The confirm lies over the letter, so its button takes the tap.
    tester.Tap("UITipWindow/ConfirmItem/BtnClick");
    EXPECT_FALSE(Shown("UITipWindow/ConfirmItem"));
    EXPECT_TRUE(Shown("UITipWindow/LetterTipWindow"));
}

}  // namespace
}  // namespace app::tipstest
