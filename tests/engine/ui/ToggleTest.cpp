/*
 * Checks toggles on their own and in a group that keeps one of them on. The fixture builds three
 * tabs whose listeners write the tab number with + or - to `log`, so tests can check both which
 * tabs changed and in what order. It runs no frame itself, which leaves a test free to change the
 * group first; the first Step() then settles the starting state. Tests that judge notifications
 * clear `log` after that step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {
namespace {

// Three tabs side by side, 80 px wide, in one group.
class ToggleFixture : public UIFixture {
protected:
    ToggleFixture() {
        group = &Ui("Tabs", {0, 0, 240, 60}).AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            GameObject& object = Ui("Tab" + std::to_string(i), {80.0f * i, 0, 80, 60}, &group->transform());
            object.AddComponent<Image>();
            Toggle& toggle = object.AddComponent<Toggle>();
            Image& mark = Ui("Mark", {10, 10, 20, 20}, &object.transform()).AddComponent<Image>();
            mark.raycastTarget = false;
            toggle.graphic = Ref<Graphic>(mark);
            toggle.onValueChanged.AddListener([this, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
            toggle.SetGroup(group);
            tabs.push_back(&toggle);
        }
    }

    // Hits the middle of a screen slot, so i is a place on screen and not an index into `tabs`.
    void TapTab(int i) { Tap({80.0f * i + 40, 30}); }
    std::vector<bool> States() const {
        std::vector<bool> states;
        for (Toggle* tab : tabs) states.push_back(tab->isOn());
        return states;
    }

    ToggleGroup* group = nullptr;
    std::vector<Toggle*> tabs;
    std::vector<std::string> log;
};

TEST_F(ToggleFixture, GroupStartsWithOneOnAndKeepsItExclusive) {
    Step();
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    log.clear();
    TapTab(2);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    // The old tab goes off and reports before the new one reports on.
    EXPECT_EQ(log, (std::vector<std::string>{"0-", "2+"}));
    EXPECT_EQ(tabs[0]->graphic->canvasAlpha(), 0);
    EXPECT_EQ(tabs[2]->graphic->canvasAlpha(), 1);
}

TEST_F(ToggleFixture, TheOnToggleCannotBeClickedOffWithoutSwitchOff) {
    Step();
    log.clear();
    TapTab(0);
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(log.empty());
}

TEST_F(ToggleFixture, SwitchOffAllowsNoneOn) {
    group->allowSwitchOff = true;
    Step();
    // The first tap leaves only tab 1 on, and the second turns it off with nothing to replace it.
    TapTab(1);
    TapTab(1);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleFixture, SettingInCodeFollowsTheGroupAndCanStaySilent) {
    Step();
    log.clear();
    tabs[1]->SetIsOnWithoutNotify(true);
    // The group turns tab 0 off as well, and does so without a notification.
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(group->ActiveToggles().size(), 1u);
    EXPECT_EQ(group->ActiveToggles().front(), tabs[1]);
}

TEST_F(ToggleFixture, DestroyedToggleLeavesTheGroup) {
    Step();
    scene().DestroyImmediate(tabs[0]->gameObject());
    // The pointer dangles after the destroy, so it must go before States() walks the vector.
    tabs.erase(tabs.begin());
    EXPECT_FALSE(group->AnyTogglesOn());
    TapTab(1);
    // Slot 1 on screen still holds the second tab, which is now first in `tabs`.
    EXPECT_EQ(States(), (std::vector<bool>{true, false}));
}

TEST_F(UIFixture, LoneToggleFlipsOnEveryClick) {
    GameObject& object = Ui("Check", {0, 0, 50, 50});
    object.AddComponent<Image>();
    Toggle& toggle = object.AddComponent<Toggle>();
    std::vector<bool> seen;
    toggle.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Step();
    Tap({25, 25});
    Tap({25, 25});
    // With no group, the second tap may turn the toggle off again.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace engine
