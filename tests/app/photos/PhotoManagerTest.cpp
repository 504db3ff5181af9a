/*
 * Exercises photo import from the request to the delivered texture, together with the texture
 * cache and the permission tip. A test asks for an import with a callback from Into, steps a frame
 * so that the picker opens, then plays the user by calling Pick or Cancel on the fake gallery, and
 * the answer lands in a Delivery. Photos() returns a shared instance whose TexMap keeps textures
 * by path. The app is launched before each test with a set clock, which is why the expected file
 * names can be written out.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "PhotoSceneFixture.h"
#include "app/shell/user/UserFunctionData.h"
#include "app/storage/PreferenceKeys.h"
#include "engine/media/Texture2D.h"
#include "platform/FakeGallery.h"

namespace app {
namespace {

using platform::MediaPermission;

class PhotoManagerTest : public PhotoSceneFixture {
protected:
    // The app is given the address of this gallery, so a test can change its permission or assign
    // a fresh fake after the launch and the app sees the change.
    void SetUp() override { Launch(gallery); }

    // One import through to the picker, which is left open.
    void Request(Delivery& delivery, bool dontCache = false) {
        Photos().OpenMobileAlbum(Into(delivery), dontCache);
        tester->StepFrames(1);
    }

    std::string Library() const { return dataFolder.Path().string() + "/PhotoLibrary/"; }

    platform::FakeGallery gallery;
};

TEST_F(PhotoManagerTest, LibraryFolderIsTheDataFolderFollowedByPhotoLibrary) {
    EXPECT_EQ(Photos().PhotoLibraryPath(), Library());
    EXPECT_EQ(Photos().GetPath("a/b.png"), "a/b.png");
}

// The stamp is the fixture's start time, 2025-03-05 14:07:09, written as 20250305140709. The
// extension is appended with its case kept, so .JPG stays .JPG, and a name without one gives the
// bare stamp.
TEST_F(PhotoManagerTest, PickedPhotoIsNamedByTheLocalTimeKeepingItsExtension) {
    const struct {
        const char* file;
        const char* libraryName;
    } cases[] = {
        {"IMG_0001.JPG", "20250305140709.JPG"},
        {"holiday.jpeg", "20250305140709.jpeg"},
        {"no-extension", "20250305140709"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Photos().ClearPhoto();
        const std::string picked = WriteImage(c.file);
        Delivery delivery;
        Request(delivery);
        ASSERT_TRUE(gallery.Pick(picked));

        EXPECT_EQ(delivery.calls, 1);
        ASSERT_TRUE(delivery.texture);
        // WriteImage makes images 8 wide unless told otherwise, so this width shows that the
        // picked file itself was decoded.
        EXPECT_EQ(delivery.texture->width(), 8);
        EXPECT_EQ(delivery.path, Library() + c.libraryName);
        EXPECT_EQ(Photos().GetCacheTexture(*delivery.path), delivery.texture);
        // The picked file is left where it was; the library file is written when a design is saved.
        EXPECT_TRUE(std::filesystem::exists(picked));
        EXPECT_FALSE(std::filesystem::exists(*delivery.path));
    }
}

TEST_F(PhotoManagerTest, GalleryOpensOneFrameAfterTheRequestWithTheImageType) {
    Delivery delivery;
    Photos().OpenMobileAlbum(Into(delivery), false);
    EXPECT_EQ(gallery.pickerOpens, 0);
    tester->StepFrames(1);
    EXPECT_EQ(gallery.pickerOpens, 1);
    EXPECT_EQ(gallery.lastTitle, "");
    EXPECT_EQ(gallery.lastMime, "image/*");
}

// The second request takes over the pending one: they share one picker and one tip, and the first
// callback is not called. Three frames are stepped so that a second picker opening late would be
// counted too.
TEST_F(PhotoManagerTest, TwoRequestsBeforeTheNextFrameGiveOnePickForTheSecond) {
    Delivery first;
    Delivery second;
    Photos().OpenMobileAlbum(Into(first), false);
    Photos().OpenMobileAlbum(Into(second), false);
    tester->StepFrames(3);
    EXPECT_EQ(gallery.pickerOpens, 1);
    EXPECT_EQ(ToastsWith(PhotoManager::PermissionTip), 1);

    ASSERT_TRUE(gallery.Pick(WriteImage("IMG_0002.PNG")));
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(second.texture);
}

// The flag changes where the texture is kept, not what is delivered: the path is still a library
// name, although TexMap gets no entry for it.
TEST_F(PhotoManagerTest, ImportWithDontCacheGivesTextureAndPathButLeavesTheCache) {
    Delivery delivery;
    Request(delivery, true);
    ASSERT_TRUE(gallery.Pick(WriteImage("IMG_0001.JPG")));
    ASSERT_TRUE(delivery.texture);
    EXPECT_EQ(delivery.path, Library() + "20250305140709.JPG");
    EXPECT_TRUE(Photos().TexMap.empty());

    // The flag belongs to that pick only.
    Delivery next;
    Request(next);
    ASSERT_TRUE(gallery.Pick(WriteImage("IMG_0003.JPG")));
    EXPECT_EQ(Photos().TexMap.size(), 1u);
}

// On a cache hit the gallery is not asked to load the file, so loadedPaths stays empty, and the
// path delivered is the picked one instead of a new library name. The 3x3 texture cannot be
// mistaken for the 8x6 file.
TEST_F(PhotoManagerTest, PickingACachedPathGivesTheCachedTextureUnderThatPath) {
    const std::string picked = WriteImage("IMG_0004.JPG");
    auto cached = std::make_shared<engine::Texture2D>(3, 3);
    Photos().CacheTexture(picked, cached);
    Delivery delivery;
    Request(delivery);
    ASSERT_TRUE(gallery.Pick(picked));
    EXPECT_EQ(delivery.texture, cached);
    EXPECT_EQ(delivery.path, picked);
    EXPECT_TRUE(gallery.loadedPaths.empty());
}

// A cancel answers once with neither texture nor path. A file that cannot be loaded also answers
// once, but with the path of the picked file, so a receiver has to look at the texture, not the
// path, to know whether it got a picture.
TEST_F(PhotoManagerTest, CancelledOrUnloadablePickGivesNoTexture) {
    Delivery cancelled;
    Request(cancelled);
    ASSERT_TRUE(gallery.Cancel());
    EXPECT_EQ(cancelled.calls, 1);
    EXPECT_FALSE(cancelled.texture);
    EXPECT_FALSE(cancelled.path);

    const std::string notImage = (pictures / "notes.jpg").string();
    std::ofstream(notImage) << "not a picture";
    const std::string truncated = WriteImage("IMG_0005.JPG", 64, 64);
    // Cut to 40 bytes, the JPEG ends before its picture data: the file exists and starts correctly
    // but cannot be decoded.
    std::filesystem::resize_file(truncated, 40);
    for (const std::string& file : {notImage, truncated, (pictures / "gone.jpg").string()}) {
        SCOPED_TRACE(file);
        Delivery delivery;
        Request(delivery);
        ASSERT_TRUE(gallery.Pick(file));
        EXPECT_EQ(delivery.calls, 1);
        EXPECT_FALSE(delivery.texture);
        EXPECT_EQ(delivery.path, file);
    }
    EXPECT_TRUE(Photos().TexMap.empty());
}

TEST_F(PhotoManagerTest, PermissionAnswersDecideThePick) {
    // The field requests is how often the app should ask for permission. Denied is final: that row
    // sets grantOnRequest to true, so a question would have been answered with yes, yet none is
    // asked.
    const struct {
        const char* name;
        MediaPermission permission;
        bool grantOnRequest;
        int requests;
        bool picks;
    } cases[] = {
        {"granted", MediaPermission::Granted, false, 0, true},
        {"denied", MediaPermission::Denied, true, 0, false},
        {"should ask, then granted", MediaPermission::ShouldAsk, true, 1, true},
        {"should ask, then refused", MediaPermission::ShouldAsk, false, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning a fresh fake resets the counters and the picker while keeping the object's
        // address, which the app holds.
        gallery = platform::FakeGallery{};
        gallery.permission = c.permission;
        gallery.grantOnRequest = c.grantOnRequest;
        Delivery delivery;
        Request(delivery);
        EXPECT_EQ(gallery.permissionRequests, c.requests);
        EXPECT_EQ(gallery.IsPickerOpen(), c.picks);
        if (gallery.IsPickerOpen()) gallery.Cancel();
        // A denied pick never answers: the next import replaces its callback.
        EXPECT_EQ(delivery.calls, c.picks ? 1 : 0);
    }
}

TEST_F(PhotoManagerTest, PermissionTipShowsOnEachImportUntilTheFirstGrantedOne) {
    auto import = [this] {
        Delivery delivery;
        Photos().OpenMobileAlbum(Into(delivery), false);
        // The tip comes with the request itself, before the frame in which the permission is
        // decided, so it is counted before stepping. This is why the first granted import still
        // shows it once and the next one shows none.
        const int tips = ToastsWith(PhotoManager::PermissionTip);
        tester->StepFrames(1);
        if (gallery.IsPickerOpen()) gallery.Cancel();
        // Let the toast go before the next import.
        tester->WaitSeconds(1.2);
        return tips;
    };
    gallery.permission = MediaPermission::Denied;
    EXPECT_EQ(import(), 1);
    EXPECT_EQ(import(), 1);
    // A refusal leaves the preference unset; the first grant below stores 1.
    EXPECT_FALSE(preferences.GetInt(PreferenceKeys::FirstPermission));

    gallery.permission = MediaPermission::ShouldAsk;
    gallery.grantOnRequest = true;
    EXPECT_EQ(import(), 1);
    EXPECT_EQ(preferences.GetInt(PreferenceKeys::FirstPermission), 1);
    EXPECT_TRUE(UserFunctionData::Instance().IsFirstPermission());

    EXPECT_EQ(import(), 0);
    EXPECT_EQ(import(), 0);
}

TEST_F(PhotoManagerTest, CacheIsKeyedByTheExactPath) {
    const std::string file = WriteImage("IMG_0006.JPG");
    const auto loaded = Photos().LoadTexture2D(file, false);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Photos().LoadTexture2D(file, false), loaded);
    PhotoManager::Texture found;
    EXPECT_TRUE(Photos().GetCacheTexture(file, found));
    EXPECT_EQ(found, loaded);

    // The same file under another spelling is another entry.
    const std::string spelledOther = pictures.Path().string() + "/./IMG_0006.JPG";
    // A miss also clears the out parameter: found still held the loaded texture from the hit above
    // and is empty afterwards.
    EXPECT_FALSE(Photos().GetCacheTexture(spelledOther, found));
    EXPECT_FALSE(found);
    const auto other = Photos().LoadTexture2D(spelledOther, false);
    ASSERT_TRUE(other);
    EXPECT_NE(other, loaded);
    EXPECT_EQ(Photos().TexMap.size(), 2u);

    // CacheTexture keeps the first texture of a path.
    Photos().CacheTexture(file, std::make_shared<engine::Texture2D>(1, 1));
    EXPECT_EQ(Photos().GetCacheTexture(file), loaded);
}

// The sizes tell the sources apart: the cached texture is 2 wide, the file 8. With the flag set
// the cache is neither read nor written, so the old entry stays and an uncached path gets none.
TEST_F(PhotoManagerTest, LoadingWithoutCacheReadsTheFileAndCachesNothing) {
    const std::string file = WriteImage("IMG_0007.JPG");
    const auto cached = std::make_shared<engine::Texture2D>(2, 2);
    Photos().CacheTexture(file, cached);
    const auto fresh = Photos().LoadTexture2D(file, true);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, cached);
    EXPECT_EQ(fresh->width(), 8);
    EXPECT_EQ(Photos().GetCacheTexture(file), cached);

    const std::string uncached = WriteImage("IMG_0008.JPG");
    EXPECT_TRUE(Photos().LoadTexture2D(uncached, true));
    EXPECT_FALSE(Photos().GetCacheTexture(uncached));
}

TEST_F(PhotoManagerTest, LoadingNothingGivesNone) {
    EXPECT_FALSE(Photos().LoadTexture2D("", false));
    EXPECT_FALSE(Photos().LoadTexture2D((pictures / "missing.jpg").string(), false));
    EXPECT_FALSE(Photos().LoadTexture2D(pictures.Path().string(), false));
    EXPECT_TRUE(Photos().TexMap.empty());
}

TEST_F(PhotoManagerTest, ClearPhotoEmptiesTheCacheAndGivesTheTexturesBack) {
    // The shared pointer returned by the load ends with this statement, and a weak pointer does
    // not keep the texture alive. If it expires after ClearPhoto, the cache held the last
    // reference.
    std::weak_ptr<engine::Texture2D> held = Photos().LoadTexture2D(WriteImage("IMG_0009.JPG"), false);
    ASSERT_FALSE(held.expired());
    Photos().ClearPhoto();
    EXPECT_TRUE(Photos().TexMap.empty());
    EXPECT_TRUE(held.expired());
}

}  // namespace
}  // namespace app
