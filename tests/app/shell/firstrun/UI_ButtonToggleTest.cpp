/*
 * Switches a tab between its active and inactive look and checks picture and caption colour after
 * each call. The toggle remembers the picture its image holds at the moment it is added, so the
 * fixture sets that picture first and the toggle's own settings afterwards. No test steps the
 * engine: Active must work before the first frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/shell/firstrun/UI_ButtonToggle.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIHierarchy.h"

namespace app {
namespace {

// Builds a new object on each call, so two results compare unequal although they look the same;
// the picture checks rely on this.
std::shared_ptr<engine::Sprite> OnePixelSprite() {
    return std::make_shared<engine::Sprite>(std::make_shared<engine::Texture2D>(1, 1));
}

// A tab as the navigation bar builds it: the image first, then the toggle, then its settings.
class UI_ButtonToggleFixture : public testing::Test {
protected:
    UI_ButtonToggleFixture() {
        engine::GameObject& tab = engine::CreateUIObject(engine.scene(), "BtnHome", nullptr);
        image = &tab.AddComponent<engine::Image>();
        // Must precede adding the toggle, or the remembered inactive picture would not be this
        // one.
        image->SetSprite(inactive);
        toggle = &tab.AddComponent<UI_ButtonToggle>();
        engine::GameObject& caption = engine::CreateUIObject(engine.scene(), "Title", &tab.transform());
        title = &caption.AddComponent<engine::Text>();
        toggle->ToggleSprite = active;
        toggle->Title = title;
        toggle->Normal = engine::Color::Gray();
        toggle->Selected = engine::Color::Red();
    }

    engine::ManualClock clock;
    engine::Engine engine{clock};
    // Set up before the constructor body runs, which hands both sprites to the components.
    std::shared_ptr<engine::Sprite> inactive = OnePixelSprite();
    std::shared_ptr<engine::Sprite> active = OnePixelSprite();
    engine::Image* image = nullptr;
    engine::Text* title = nullptr;
    UI_ButtonToggle* toggle = nullptr;
};

TEST_F(UI_ButtonToggleFixture, ActiveShowsTheTogglePictureAndTheSelectedColourAndBack) {
    // Before any frame: the start-up sequence highlights the home tab before the first one.
    toggle->Active(true);
    EXPECT_EQ(image->sprite(), active);
    EXPECT_EQ(title->color(), engine::Color::Red());

    toggle->Active(false);
    EXPECT_EQ(image->sprite(), inactive);
    EXPECT_EQ(title->color(), engine::Color::Gray());
}

TEST_F(UI_ButtonToggleFixture, TheInactivePictureIsTheOneTheImageHadWhenTheToggleWasAdded) {
    // A third sprite, put in after the toggle was added. If the toggle read the image again when
    // called, this one would remain instead of the remembered picture.
    image->SetSprite(OnePixelSprite());

    toggle->Active(false);

    EXPECT_EQ(image->sprite(), inactive);
}

}  // namespace
}  // namespace app
