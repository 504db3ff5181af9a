/*
 * These tests drive the tab bar of the fully launched app by tapping its buttons. The fixture
 * stores the values of a finished first run, launches, shows the main window and steps one frame,
 * so a test body begins on the home tab. The tests then compare the shell's current window with
 * the highlighted tab, because the two must change together. The last test calls a callback of the
 * bar directly and reads the recorded links.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FirstRunSceneFixture.h"
#include "app/character_editor/UI_Character.h"
#include "app/reminders/UI_NotionWindow.h"
#include "app/design/UI_MobileHome.h"
#include "app/settings/UI_SettingWindow.h"
#include "app/shell/UIManager.h"
#include "app/shell/firstrun/UI_ButtonToggle.h"
#include "app/shell/firstrun/UI_NavigationWindow.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "engine/ui/CanvasGroup.h"

namespace app::firstruntest {
namespace {

// A later launch with the letter read: the home window is current and nothing covers the bar.
class NavigationWindowTest : public FirstRunSceneFixture {
protected:
    // The values must be in the store before Launch, so that the start-up finds a user who has
    // opened the app, has a name and has read the letter.
    void SetUp() override {
        store.values["FirstOpen"] = std::int32_t{1};
        store.values["OwnerName"] = std::string("小明");
        store.values["ReadLetter"] = std::int32_t{1};
        Launch();
        shell().ShowMain();
        tester().StepFrames(1);
    }

    UI_NavigationWindow& bar() { return *shell().UINavigationWindow; }

    // Exactly the given tab is highlighted.
    void ExpectOnlyHighlighted(const UI_ButtonToggle& expected) {
        // Compares addresses, so the argument must be one of the bar's own four toggles. With any
        // other toggle, a highlighted tab would fail the check.
        for (const UI_ButtonToggle* toggle :
             {bar().HomeToggle.Get(), bar().CharaToggle.Get(), bar().NotionToggle.Get(), bar().SettingToggle.Get()})
            EXPECT_EQ(Highlighted(*toggle), toggle == &expected) << toggle->gameObject().name;
    }
};

TEST_F(NavigationWindowTest, TheHomeTabIsHighlightedFromTheStart) {
    EXPECT_EQ(shell().CurWindow.Get(), shell().UIMobileHome.Get());
    ExpectOnlyHighlighted(*bar().HomeToggle);
}

TEST_F(NavigationWindowTest, EachTabMakesItsWindowCurrentAndHighlightsOnlyItself) {
    struct Tab {
        const char* path;
        UI_Base* window;
        UI_ButtonToggle* toggle;
    };
    // Home stands last because it is current at the start. Coming after Setting, its tap is a real
    // change of window like the others.
    const Tab tabs[] = {
        {"UINavigationWindow/BtnChara", shell().UICharacter.Get(), bar().CharaToggle.Get()},
        {"UINavigationWindow/BtnNotion", shell().UINotionWindow.Get(), bar().NotionToggle.Get()},
        {"UINavigationWindow/BtnSetting", shell().UISettingWindow.Get(), bar().SettingToggle.Get()},
        {"UINavigationWindow/BtnHome", shell().UIMobileHome.Get(), bar().HomeToggle.Get()},
    };
    for (const Tab& tab : tabs) {
        tester().Tap(tab.path);
        EXPECT_EQ(shell().CurWindow.Get(), tab.window) << tab.path;
        EXPECT_TRUE(tab.window->IsShow()) << tab.path;
        ExpectOnlyHighlighted(*tab.toggle);
    }
    EXPECT_TRUE(bar().IsShow());
}

TEST_F(NavigationWindowTest, PressingTheCurrentTabAgainChangesNoWindow) {
    tester().Tap("UINavigationWindow/BtnNotion");
    // A second show would put the list back at full alpha.
    engine::CanvasGroup& list = Group("UINotionWindow");
    // Half alpha serves as a marker that can be compared exactly, as 0.5 has an exact float value.
    list.alpha = 0.5f;

    tester().Tap("UINavigationWindow/BtnNotion");

    EXPECT_EQ(shell().CurWindow.Get(), shell().UINotionWindow.Get());
    EXPECT_EQ(list.alpha, 0.5f);
    EXPECT_FALSE(shell().UIMobileHome->IsShow());
    ExpectOnlyHighlighted(*bar().NotionToggle);
}

TEST_F(NavigationWindowTest, TheAlbumLinkCallbackOpensTheProductPage) {
    // Drops links recorded during the launch, so the comparison below sees just those opened by
    // the callback.
    tester().fakePlatform().openedUrls.clear();

    bar().ShowAlbumUrl(*shell().UITipWindow->ConfirmItem);

    EXPECT_EQ(tester().fakePlatform().openedUrls, std::vector<std::string>{"https://tobrin.example/album"});
}

}  // namespace
}  // namespace app::firstruntest
