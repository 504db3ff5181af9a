/*
 * Drives a window through its show, hide and start paths and checks three things against one
 * another: the shown flag, the canvas group on the same object, and the hooks that ran. The
 * fixture builds a scene with one object carrying a group and a recording window, and steps no
 * frame itself, so a test decides whether the start entry has run before Show or Hide is called.
 * Caching is therefore tested by both routes: through the first Show or Hide, and through the
 * first frame. The last test leaves the group out and expects the window to supply one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/UI_Base.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIHierarchy.h"

namespace app {
namespace {

// A window that records its hooks and lets the test see what it cached.
class RecordingWindow : public UI_Base {
public:
    std::vector<std::string> calls;

    // An override replaces the base body, so the base is called by hand to keep its start work in
    // the run; the record is added after it.
    void OnStart() override {
        UI_Base::OnStart();
        calls.push_back("OnStart");
    }
    void OnShow() override { calls.push_back("OnShow"); }
    void OnHide() override { calls.push_back("OnHide"); }

    // Reads the cached reference without filling it, so a test can tell that nothing has been
    // cached yet.
    engine::CanvasGroup* CachedGroup() const { return canvasGroup.Get(); }
};

class UI_BaseFixture : public testing::Test {
protected:
    // The members below are initialised before this body runs, so the pointers set here are not
    // overwritten by their nullptr defaults. The group is added before the window, which means the
    // window finds an existing one.
    UI_BaseFixture() {
        engine::GameObject& object = engine::CreateUIObject(engine.scene(), "UIWindow", nullptr);
        group = &object.AddComponent<engine::CanvasGroup>();
        window = &object.AddComponent<RecordingWindow>();
        rect = object.rectTransform();
    }

    void SetGroup(float alpha, bool interactable, bool blocksRaycasts) {
        group->alpha = alpha;
        group->interactable = interactable;
        group->blocksRaycasts = blocksRaycasts;
    }

    // The engine is constructed from the clock, so the clock has to be declared first; it is then
    // also destroyed after the engine.
    engine::ManualClock clock;
    engine::Engine engine{clock};
    engine::CanvasGroup* group = nullptr;
    RecordingWindow* window = nullptr;
    engine::RectTransform* rect = nullptr;
};

TEST_F(UI_BaseFixture, ShowBeforeStartCachesTheGroupThenMakesItVisibleAndTouchable) {
    SetGroup(0, false, false);
    // Guards the premise: if the group were already cached here, the test would no longer prove
    // that Show does the caching.
    ASSERT_EQ(window->CachedGroup(), nullptr);

    window->Show();

    EXPECT_EQ(window->CachedGroup(), group);
    EXPECT_EQ(window->Rect.Get(), rect);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_TRUE(window->IsShow());
    EXPECT_TRUE(window->Active());
    // OnStart is absent because no frame has been stepped, so the caching seen above came from
    // Show itself.
    EXPECT_EQ(window->calls, (std::vector<std::string>{"OnShow"}));
}

TEST_F(UI_BaseFixture, HideBeforeStartCachesTheGroupThenTurnsItOff) {
    // Starts from the opposite of the expected end state, so that a Hide which left the group
    // alone would fail.
    SetGroup(1, true, true);

    window->Hide();

    EXPECT_EQ(window->CachedGroup(), group);
    EXPECT_EQ(window->Rect.Get(), rect);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_FALSE(window->IsShow());
    EXPECT_FALSE(window->Active());
    EXPECT_EQ(window->calls, (std::vector<std::string>{"OnHide"}));
}

TEST_F(UI_BaseFixture, StartEntryRunsOnStartOnceAndCaches) {
    // Three frames rather than one, so a start entry repeated on a later frame would show up as a
    // second record.
    engine.StepFrames(3);

    EXPECT_EQ(window->calls, (std::vector<std::string>{"OnStart"}));
    EXPECT_EQ(window->CachedGroup(), group);
    EXPECT_EQ(window->Rect.Get(), rect);
}

// Show has no early return for a window already shown: the hook runs again on the second call.
TEST_F(UI_BaseFixture, ShowingTwiceCallsOnShowEachTime) {
    window->Show();
    window->Show();
    window->Hide();
    EXPECT_EQ(window->calls, (std::vector<std::string>{"OnShow", "OnShow", "OnHide"}));
}

TEST_F(UI_BaseFixture, ActiveReadsTheAlphaNotIsShow) {
    struct Case {
        bool shown;
        float alphaAfterwards;
        bool active;
    };
    // The rows pin the limit at an alpha of 1: 0.99 is inactive, 1.0 and 1.5 are active. The
    // fourth and fifth rows differ in alpha alone, which shows that a hidden window still counts
    // as active once its group is opaque.
    const Case cases[] = {
        {true, 1.0f, true},   {true, 0.99f, false}, {true, 0.5f, false},
        {false, 0.0f, false}, {false, 1.0f, true},  {false, 1.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shown " << c.shown << ", alpha " << c.alphaAfterwards);
        c.shown ? window->Show() : window->Hide();
        // Has to follow the Show or Hide, since those write 1 or 0 to the alpha and would erase
        // the value under test.
        group->alpha = c.alphaAfterwards;
        EXPECT_EQ(window->IsShow(), c.shown);
        EXPECT_EQ(window->Active(), c.active);
    }
}

TEST_F(UI_BaseFixture, ActiveBeforeAnythingIsCachedReadsTheObjectsGroup) {
    // No Show, Hide or frame has run, so the cached reference is still empty and the answer must
    // come from the group on the object.
    group->alpha = 1;
    EXPECT_TRUE(window->Active());
    group->alpha = 0;
    EXPECT_FALSE(window->Active());
}

TEST_F(UI_BaseFixture, IsShowCanBeSetWithoutTouchingTheGroup) {
    SetGroup(0, false, false);
    // Sets the flag alone: the alpha stays 0, so IsShow and Active disagree, and no hook is
    // called.
    window->SetIsShow(true);
    EXPECT_TRUE(window->IsShow());
    EXPECT_FALSE(window->Active());
    EXPECT_TRUE(window->calls.empty());
}

TEST(UI_Base, WindowWithoutAGroupGetsOneSoItCanStillBeSwitched) {
    engine::ManualClock clock;
    engine::Engine engine{clock};
    engine::GameObject& object = engine::CreateUIObject(engine.scene(), "Bare", nullptr);
    RecordingWindow& window = object.AddComponent<RecordingWindow>();

    window.Hide();

    // Looked up on the object and not through the window, to prove that the new group was really
    // attached and is the one cached.
    engine::CanvasGroup* added = object.GetComponent<engine::CanvasGroup>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(window.CachedGroup(), added);
    EXPECT_FLOAT_EQ(added->alpha, 0);
    EXPECT_FALSE(added->interactable);
}

}  // namespace
}  // namespace app
