/*
 * Runs the picker window over a real folder of test pictures, from opening the album to the
 * texture and path handed to the caller. A test writes its files, opens the picker, then taps a
 * cell or cancels and looks at what its Delivery recorded. Thumbnails are decoded outside the
 * frame, so tests that need them alternate frames with short sleeps. Where the order of the cells
 * matters, Age sets the file times that decide it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "PhotoSceneFixture.h"
#include "app/photos/UI_GalleryPicker.h"
#include "app/photos/UI_GalleryPickerItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "platform/GalleryDesktop.h"

namespace app {
namespace {

using namespace std::chrono_literals;

// The desktop gallery over a pictures folder of the test, picked through the picker's window.
class GalleryPickerTest : public PhotoSceneFixture {
protected:
    void SetUp() override { Launch(gallery); }

    UI_GalleryPicker& Picker() { return *tester->Find("UIGalleryPicker").GetComponent<UI_GalleryPicker>(); }
    bool PickerShown() {
        // A window that is still fading in does not count as shown.
        return tester->Find("UIGalleryPicker").GetComponent<engine::CanvasGroup>()->alpha >= 1;
    }

    // The delivery is filled in after this returns, so the caller keeps it alive until the picker
    // has answered.
    void Open(Delivery& delivery) {
        Photos().OpenMobileAlbum(Into(delivery), false);
        tester->StepFrames(2);
    }

    // Sets each file's modification time, oldest first.
    void Age(const std::vector<std::string>& oldestFirst) {
        // Files get times one minute apart, starting an hour ago: three files lie at 0, 1 and 2
        // minutes past the base. Files written in quick succession could otherwise share a
        // timestamp and leave the order open.
        const auto base = std::filesystem::file_time_type::clock::now() - 1h;
        for (std::size_t i = 0; i < oldestFirst.size(); ++i)
            std::filesystem::last_write_time(oldestFirst[i], base + std::chrono::minutes(i));
    }

    std::vector<UI_GalleryPickerItem*> Items() {
        std::vector<UI_GalleryPickerItem*> items;
        // Children are taken in their order under Content, which the tests match with the listing:
        // index 0 is the newest file.
        for (engine::Transform* child : Picker().Content->children())
            items.push_back(child->gameObject().GetComponent<UI_GalleryPickerItem>());
        return items;
    }

    // Frames until every cell shows its thumbnail; bounded.
    bool WaitForThumbnails() {
        // With no cells this succeeds at once, so the result means something only after the list
        // has been filled.
        for (int frame = 0; frame < 300; ++frame) {
            bool all = true;
            for (UI_GalleryPickerItem* item : Items()) all = all && item->Thumbnail->texture();
            if (all) return true;
            std::this_thread::sleep_for(5ms);
            tester->StepFrames(1);
        }
        return false;
    }

    // Can use pictures here because it belongs to the base class, which is constructed first.
    platform::GalleryDesktop gallery{pictures.Path().string()};
};

TEST_F(GalleryPickerTest, ListsTheImagesNewestFirstAndPicksTheTappedOne) {
    const std::string oldest = WriteImage("a-oldest.jpg", 500, 250);
    const std::string middle = WriteImage("IMG_0001.JPG", 20, 40);
    const std::string newest = WriteImage("c-newest.jpg");
    std::ofstream(pictures / "readme.txt") << "not listed";
    Age({oldest, middle, newest});

    Delivery delivery;
    Open(delivery);
    ASSERT_TRUE(PickerShown());
    EXPECT_EQ(Picker().ListedFiles(), (std::vector<std::string>{newest, middle, oldest}));
    ASSERT_EQ(Items().size(), 3u);
    EXPECT_EQ(tester->ReadText("UIGalleryPicker/TxtMessage"), "");

    ASSERT_TRUE(WaitForThumbnails());
    tester->SaveScreenshot("gallery-picker.png");
    // Thumbnails are scaled down and cropped to the cell's square.
    const engine::Texture2D* thumbnail = Items()[2]->Thumbnail->texture();
    // Cell 2 is the oldest file, 500 by 250: its longer side becomes ThumbnailSide and the height
    // half of that.
    EXPECT_EQ(thumbnail->width(), UI_GalleryPicker::ThumbnailSide);
    EXPECT_EQ(thumbnail->height(), UI_GalleryPicker::ThumbnailSide / 2);
    const engine::Color32 centre = thumbnail->GetPixel32(100, 50);
    // The tolerance allows for JPEG's lossy colours.
    EXPECT_NEAR(centre.r, 200, 6);
    EXPECT_NEAR(centre.g, 90, 6);
    EXPECT_NEAR(centre.b, 40, 6);
    // The image is twice as wide as it is high, so a square cell shows half of its width.
    EXPECT_FLOAT_EQ(Items()[2]->Thumbnail->uvRect().width, 0.5f);
    // A small image is shown at its own size, cropped to the middle of its height.
    const engine::Texture2D* tall = Items()[1]->Thumbnail->texture();
    EXPECT_EQ(tall->width(), 20);
    EXPECT_EQ(tall->height(), 40);
    // At 20 by 40 the square shows 20/40 = 0.5 of the height. The other half is split evenly, so
    // the visible part starts at 0.25.
    EXPECT_FLOAT_EQ(Items()[1]->Thumbnail->uvRect().y, 0.25f);

    EXPECT_EQ(Items()[1]->FilePath, middle);
    Picker().OnClickItem(Items()[1]->FilePath);
    tester->StepFrames(1);
    EXPECT_FALSE(PickerShown());
    EXPECT_EQ(delivery.calls, 1);
    ASSERT_TRUE(delivery.texture);
    EXPECT_EQ(delivery.texture->width(), 20);
    // The path handed over lies in the photo library, not in the pictures folder, and keeps the
    // extension's upper case.
    EXPECT_EQ(delivery.path, dataFolder.Path().string() + "/PhotoLibrary/20250305140709.JPG");
}

TEST_F(GalleryPickerTest, TappingACellPicksIt) {
    WriteImage("only.jpg");
    Delivery delivery;
    Open(delivery);
    // Goes through the cell's own input handling, which the direct OnClickItem calls in other
    // tests bypass.
    tester->Tap("UIGalleryPicker/Content/GalleryPickerItem");
    tester->StepFrames(1);
    EXPECT_EQ(delivery.calls, 1);
    EXPECT_TRUE(delivery.texture);
}

TEST_F(GalleryPickerTest, AFileThatIsNoImageKeepsItsPlaceholderAndPicksNoTexture) {
    const std::string good = WriteImage("good.jpg");
    const std::string bad = (pictures / "bad.jpg").string();
    std::ofstream(bad) << "not a picture";
    // The bad file is made the newer one, so it is cell 0 and the good one cell 1 in the checks
    // below.
    Age({good, bad});
    Delivery delivery;
    Open(delivery);
    ASSERT_EQ(Picker().ListedFiles(), (std::vector<std::string>{bad, good}));
    // WaitForThumbnails would run to its limit here, since the bad cell gets no texture; this
    // waits for the good cell alone.
    for (int frame = 0; frame < 300 && !Items()[1]->Thumbnail->texture(); ++frame) {
        std::this_thread::sleep_for(5ms);
        tester->StepFrames(1);
    }
    ASSERT_TRUE(Items()[1]->Thumbnail->texture());
    EXPECT_FALSE(Items()[0]->Thumbnail->texture());

    // A pick that cannot be decoded still answers once, with no texture and the original path in
    // place of a library path.
    Picker().OnClickItem(bad);
    EXPECT_EQ(delivery.calls, 1);
    EXPECT_FALSE(delivery.texture);
    EXPECT_EQ(delivery.path, bad);
}

TEST_F(GalleryPickerTest, CancelReturnsNone) {
    WriteImage("IMG_0001.JPG");
    Delivery delivery;
    Open(delivery);
    tester->Tap("UIGalleryPicker/BtnCancel");
    tester->StepFrames(1);
    EXPECT_FALSE(PickerShown());
    EXPECT_EQ(delivery.calls, 1);
    EXPECT_FALSE(delivery.texture);
    // The missing path tells a cancelled pick from a failed decode, which does report one.
    EXPECT_FALSE(delivery.path);
    EXPECT_TRUE(Photos().TexMap.empty());
}

TEST_F(GalleryPickerTest, EmptyOrMissingFolderShowsItsMessage) {
    std::ofstream(pictures / "notes.txt") << "no images here";
    Delivery delivery;
    Open(delivery);
    EXPECT_TRUE(PickerShown());
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(tester->ReadText("UIGalleryPicker/TxtMessage"), UI_GalleryPicker::EmptyFolderText);
    tester->SaveScreenshot("gallery-picker-empty.png");
    tester->Tap("UIGalleryPicker/BtnCancel");

    platform::GalleryDesktop missing((pictures / "absent").string());
    platform::Gallery::SetCurrent(&missing);
    // The second gallery needs the window as its host too, since it opens the same picker over its
    // own folder.
    missing.SetPickerHost(&Picker());
    Delivery again;
    Open(again);
    EXPECT_EQ(tester->ReadText("UIGalleryPicker/TxtMessage"), UI_GalleryPicker::MissingFolderText);
    tester->Tap("UIGalleryPicker/BtnCancel");
    EXPECT_EQ(again.calls, 1);
    // missing is a local, so the fixture's gallery becomes current again before it is destroyed.
    platform::Gallery::SetCurrent(&gallery);
}

TEST_F(GalleryPickerTest, FramesKeepRunningWhileThumbnailsDecode) {
    const std::vector<std::string> files = {WriteImage("1.jpg"), WriteImage("2.jpg"), WriteImage("3.jpg")};
    // A shared future lets one set_value release the decoders of all three files, however many of
    // them are waiting.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    Picker().SetThumbnailDecoder([released](const std::string& path, int maxSide) {
        // Bounded, so a failing test cannot hang.
        released.wait_for(10s);
        return UI_GalleryPicker::DecodeThumbnail(path, maxSide);
    });

    Delivery delivery;
    const long before = engine::Time::frameCount();
    Open(delivery);
    tester->StepFrames(10);
    // Open stepped two frames and the line above ten, which makes 12.
    EXPECT_EQ(engine::Time::frameCount(), before + 12);
    // If decoding ran inside a frame, its wait would have timed out and the cells would have
    // textures by now. Empty cells show that the work is held up elsewhere.
    for (UI_GalleryPickerItem* item : Items()) EXPECT_FALSE(item->Thumbnail->texture());
    // The window answers while its thumbnails are still on their way.
    EXPECT_TRUE(PickerShown());

    // Lets the blocked decoders go on, and the same cells must then fill without the picker being
    // opened again.
    release.set_value();
    EXPECT_TRUE(WaitForThumbnails());
    tester->Tap("UIGalleryPicker/BtnCancel");
    EXPECT_EQ(delivery.calls, 1);
}

}  // namespace
}  // namespace app
