/*
 * Exercises the save that reduces the photo library folder to the photos of one design, with a
 * real temporary folder and a fake texture cache. The base fixture puts cached textures and disk
 * files in place, and tests then compare the folder by name and bytes after
 * CheckAndCacheAlbumPhoto. A derived fixture throws from the saver's step callback to cut a save
 * at a chosen step, after which recovery and a fresh save have to bring the library back to a
 * whole state. Cache and design have to use identical full paths, since the fake cache looks
 * textures up by exact string.
 */
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../storage/TempFolder.h"
#include "FakePhotoCache.h"
#include "app/design/AlbumPhotoSaver.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using testing::FakePhotoCache;
using testing::TempFolder;
using Contents = std::map<std::string, std::vector<std::uint8_t>>;

// Every file of a folder by name with its bytes; none for a missing folder.
std::optional<Contents> Read(const fs::path& folder) {
    // A missing folder gives nullopt and an empty one an empty map. The interrupted-save test
    // needs that difference to recognise the moment when no library folder exists.
    if (!fs::exists(folder))
        return std::nullopt;
    Contents contents;
    for (const auto& entry : fs::directory_iterator(folder))
        contents[entry.path().filename().string()] = testing::ReadBytes(entry.path());
    return contents;
}

class PhotoSave : public ::testing::Test {
protected:
    // The path is built from folder, which is constructed first because it is declared before
    // cache; keep that member order. The trailing slash is needed because InLibrary joins path and
    // name by plain concatenation.
    PhotoSave() : cache(Library().string() + "/") { fs::create_directories(Library()); }

    fs::path Library() const { return folder / "PhotoLibrary"; }
    std::string InLibrary(const std::string& name) const { return cache.PhotoLibraryPath() + name; }
    void OnDisk(const std::string& name, std::string_view text) const {
        testing::WriteBytes(InLibrary(name), testing::ToBytes(text));
    }
    std::vector<std::string> LibraryNames() const {
        std::vector<std::string> names;
        // value() throws for a missing folder, so a lost library fails the test instead of passing
        // as an empty one. The map also sorts the names, which is why tests can compare them with
        // a fixed alphabetical list.
        const Contents library = Read(Library()).value();
        for (const auto& [name, bytes] : library)
            names.push_back(name);
        return names;
    }
    // Looks one level above the library, so that working folders left beside it, such as
    // PhotoLibrary.new, show up.
    std::vector<std::string> DataFolderNames() const { return folder.Names(); }

    // A design with a background photo and two slots; one slot shows a carousel.
    std::shared_ptr<AlbumModeGroup> DesignA() {
        auto design = std::make_shared<AlbumModeGroup>();
        design->ModeFileName = "album_a";
        design->InitWithData(2);
        design->BgData->AddPhotoData(InLibrary("bg.jpg"), {}, 1);
        (*design->DataGroup)[0]->AddPhotoData(InLibrary("first.png"), {}, 1);
        (*design->DataGroup)[1]->AddPhotoData(InLibrary("shown.jpg"), {}, 1);
        (*design->DataGroup)[1]->AddPhotoData(InLibrary("second.jpg"), {}, 1);
        (*design->DataGroup)[1]->AddVideoData(InLibrary("clip.mp4"), {}, 1, 640, 480);
        return design;
    }
    // What a save of DesignA finds: three photos cached, one only on disk, a video, and design B's photo.
    void CacheAndDiskForDesignA() {
        cache.Cache(InLibrary("bg.jpg"));
        cache.Cache(InLibrary("first.png"));
        cache.Cache(InLibrary("shown.jpg"));
        // This photo is cached as well as on disk, with different bytes, so a test can tell which
        // of the two sources was used.
        OnDisk("shown.jpg", "an older shown.jpg");
        OnDisk("second.jpg", "second photo bytes");
        OnDisk("clip.mp4", "video bytes");
        OnDisk("design_b.jpg", "design B's photo");
    }

    TempFolder folder;
    FakePhotoCache cache;
};

TEST_F(PhotoSave, OnlyTheCurrentDesignsPhotosAreLeft) {
    CacheAndDiskForDesignA();
    AlbumPhotoSaver(cache).CheckAndCacheAlbumPhoto(DesignA());
    // The design refers to clip.mp4, yet the file is not carried over: only photos are kept.
    // design_b.jpg goes because this design doesn't name it.
    EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"bg.jpg", "first.png", "second.jpg", "shown.jpg"}));
    EXPECT_EQ(DataFolderNames(), std::vector<std::string>{"PhotoLibrary"});
}

TEST_F(PhotoSave, CachedPhotosAreEncodedAgainAndUncachedOnesCarriedUnchanged) {
    CacheAndDiskForDesignA();
    AlbumPhotoSaver(cache).CheckAndCacheAlbumPhoto(DesignA());
    const Contents library = *Read(Library());
    EXPECT_EQ(engine::Texture2D::DetectFormat(library.at("bg.jpg")), engine::ImageFormat::Jpeg);
    EXPECT_EQ(engine::Texture2D::DetectFormat(library.at("first.png")), engine::ImageFormat::Png);
    // Matching the cached texture encoded at quality 75 proves that the cache wins over the older
    // file on disk. Another quality in the saver would break this equality.
    EXPECT_EQ(library.at("shown.jpg"), cache.GetCacheTexture(InLibrary("shown.jpg"))->EncodeToJPG(75));
    EXPECT_EQ(library.at("second.jpg"), testing::ToBytes("second photo bytes"));
}

TEST_F(PhotoSave, TheWrittenPhotoDecodesToTheCachedPixels) {
    // The name ends in .png because PNG is lossless; a JPEG would not give back the exact pixels.
    const auto texture = cache.Cache(InLibrary("exact.png"), {10, 20, 30, 255});
    auto design = std::make_shared<AlbumModeGroup>();
    design->InitWithData(1);
    (*design->DataGroup)[0]->AddPhotoData(InLibrary("exact.png"), {}, 1);
    AlbumPhotoSaver(cache).CheckAndCacheAlbumPhoto(design);
    // The 1 by 1 size is only a start: LoadImage has to take on the cached 4 by 3 size, or the 12
    // pixels could not compare equal.
    engine::Texture2D decoded(1, 1);
    ASSERT_TRUE(decoded.LoadImage(testing::ReadBytes(Library() / "exact.png")));
    EXPECT_EQ(decoded.GetPixels32(), texture->GetPixels32());
}

TEST_F(PhotoSave, TheExtensionIsComparedCaseSensitively) {
    for (const char* name : {"upper.PNG", "mixed.Png", "lower.png", "noext"})
        cache.Cache(InLibrary(name));
    auto design = std::make_shared<AlbumModeGroup>();
    design->InitWithData(1);
    for (const char* name : {"upper.PNG", "mixed.Png", "lower.png", "noext"})
        (*design->DataGroup)[0]->AddPhotoData(InLibrary(name), {}, 1);
    AlbumPhotoSaver(cache).CheckAndCacheAlbumPhoto(design);
    const Contents library = *Read(Library());
    // Only the exact lower-case suffix selects PNG. The file keeps its name either way, so
    // upper.PNG ends up holding JPEG data.
    EXPECT_EQ(engine::Texture2D::DetectFormat(library.at("upper.PNG")), engine::ImageFormat::Jpeg);
    EXPECT_EQ(engine::Texture2D::DetectFormat(library.at("mixed.Png")), engine::ImageFormat::Jpeg);
    EXPECT_EQ(engine::Texture2D::DetectFormat(library.at("lower.png")), engine::ImageFormat::Png);
    EXPECT_EQ(engine::Texture2D::DetectFormat(library.at("noext")), engine::ImageFormat::Jpeg);
}

TEST_F(PhotoSave, NoDesignLeavesTheLibraryAlone) {
    OnDisk("design_b.jpg", "design B's photo");
    AlbumPhotoSaver(cache).CheckAndCacheAlbumPhoto(nullptr);
    EXPECT_EQ(LibraryNames(), std::vector<std::string>{"design_b.jpg"});
}

TEST_F(PhotoSave, ADesignWithoutSlotsEmptiesTheLibraryAndAMissingLibraryIsMade) {
    fs::remove_all(Library());
    AlbumPhotoSaver(cache).CheckAndCacheAlbumPhoto(std::make_shared<AlbumModeGroup>());
    // Contents{} is an empty map, not nullopt, so this also proves that the removed folder was
    // made again. Unlike a null design, one without slots counts as a design with no photos and
    // clears the library.
    EXPECT_EQ(Read(Library()), Contents{});
    OnDisk("design_b.jpg", "design B's photo");
    AlbumPhotoSaver(cache).CheckAndCacheAlbumPhoto(std::make_shared<AlbumModeGroup>());
    EXPECT_EQ(Read(Library()), Contents{});
}

TEST_F(PhotoSave, APhotoInTwoSlotsIsWrittenOnce) {
    cache.Cache(InLibrary("twice.jpg"));
    auto design = std::make_shared<AlbumModeGroup>();
    design->InitWithData(2);
    (*design->DataGroup)[0]->AddPhotoData(InLibrary("twice.jpg"), {}, 1);
    (*design->DataGroup)[1]->AddPhotoData(InLibrary("twice.jpg"), {}, 2);
    AlbumPhotoSaver(cache).CheckAndCacheAlbumPhoto(design);
    EXPECT_EQ(LibraryNames(), std::vector<std::string>{"twice.jpg"});
}

// The save cut off before its n-th step, as a crash or a full disk would.
struct CutOff {};

class InterruptedPhotoSave : public PhotoSave {
protected:
    // Runs a save of DesignA that stops before step number stopAt; returns whether it was cut off.
    bool SaveStoppingAt(int stopAt) {
        int reached = 0;
        // The callback counts steps from 0, so stopAt 0 cuts the save before its first step. A
        // stopAt equal to the number of steps is never reached and the save completes, which is
        // how the test's loop finds its end.
        AlbumPhotoSaver saver(cache, [&](PhotoSaveStep) {
            if (reached++ == stopAt)
                throw CutOff{};
        });
        try {
            saver.CheckAndCacheAlbumPhoto(DesignA());
        } catch (const CutOff&) {
            return true;
        }
        return false;
    }
};

TEST_F(InterruptedPhotoSave, AtEveryStepOneWholeLibraryIsLeftAndTheNextSaveCompletes) {
    CacheAndDiskForDesignA();
    const Contents oldLibrary = *Read(Library());
    AlbumPhotoSaver(cache).CheckAndCacheAlbumPhoto(DesignA());
    const Contents newLibrary = *Read(Library());
    // If both libraries were equal, the either-or checks below would prove nothing.
    ASSERT_NE(oldLibrary, newLibrary);

    int steps = 0;
    for (int stopAt = 0;; ++stopAt) {
        SCOPED_TRACE(stopAt);
        // Each round starts again from the old library, since the previous round ended with a
        // completed save.
        fs::remove_all(Library());
        fs::create_directories(Library());
        for (const auto& [name, bytes] : oldLibrary)
            testing::WriteBytes(Library() / name, bytes);
        if (!SaveStoppingAt(stopAt)) {
            steps = stopAt;
            break;
        }
        const auto left = Read(Library());
        if (left) {
            EXPECT_TRUE(*left == oldLibrary || *left == newLibrary);
        } else {
            // Between the two renames: both whole folders are on disk.
            EXPECT_EQ(Read(folder / "PhotoLibrary.old"), oldLibrary);
            EXPECT_EQ(Read(folder / "PhotoLibrary.new"), newLibrary);
        }
        // A new saver does the recovery, so it can't lean on anything the interrupted one held in
        // memory.
        AlbumPhotoSaver(cache).RecoverInterruptedSave();
        const auto recovered = Read(Library());
        ASSERT_TRUE(recovered);
        EXPECT_TRUE(*recovered == oldLibrary || *recovered == newLibrary);
        // Recovery also has to clear away the .new and .old folders, whichever of them the cut
        // left behind.
        EXPECT_EQ(DataFolderNames(), std::vector<std::string>{"PhotoLibrary"});
        AlbumPhotoSaver(cache).CheckAndCacheAlbumPhoto(DesignA());
        EXPECT_EQ(Read(Library()), newLibrary);
    }
    // Clearing, building, five entries, parking, moving in, removing.
    EXPECT_EQ(steps, 10);
}

TEST_F(InterruptedPhotoSave, ANewFolderLeftByACutOffSaveIsNotTakenForTheLibrary) {
    CacheAndDiskForDesignA();
    const Contents oldLibrary = *Read(Library());
    // Steps 0 and 1 clear and build, and 2 and 3 handle the first two entries. Stopping before
    // step 4 therefore leaves a .new folder with only part of the photos, which recovery must
    // discard.
    ASSERT_TRUE(SaveStoppingAt(4));
    ASSERT_TRUE(fs::exists(folder / "PhotoLibrary.new"));
    AlbumPhotoSaver(cache).RecoverInterruptedSave();
    EXPECT_EQ(Read(Library()), oldLibrary);
    EXPECT_FALSE(fs::exists(folder / "PhotoLibrary.new"));
}

}  // namespace
}  // namespace app
