/*
 * Tests how a slot drops the photo entries that can't be shown. CheckAndClearPhotos points an
 * entry at the current library by its file name, then keeps or removes it depending on the file on
 * disk, a cached texture and the video flag. Tests put files or textures in place, add entries
 * with foreign paths, run the cleaning and look at the list that is left; a table covers the
 * combinations.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../storage/TempFolder.h"
#include "FakePhotoCache.h"
#include "app/design/AlbumModeData.h"

namespace app {
namespace {

using testing::FakePhotoCache;
using testing::TempFolder;

class SlotCleaning : public ::testing::Test {
protected:
    SlotCleaning() : cache((folder / "PhotoLibrary").string() + "/") {
        std::filesystem::create_directories(folder / "PhotoLibrary");
    }

    std::string Library(const std::string& name) const { return cache.PhotoLibraryPath() + name; }
    void OnDisk(const std::string& name) const {
        testing::WriteBytes(Library(name), testing::ToBytes("media"));
    }
    // Needs a slot that has a list, with no null entries in it, since both are dereferenced
    // unchecked.
    std::vector<std::string> NamesLeft() const {
        std::vector<std::string> names;
        for (const auto& photo : *slot.Photos)
            names.push_back(photo->FileName.Value());
        return names;
    }

    TempFolder folder;
    FakePhotoCache cache;
    // Starts without a photo list, and the first added entry brings one into being. The last test
    // depends on that null start.
    AlbumModeData slot;
};

TEST_F(SlotCleaning, APathFromAnotherInstallIsRebasedIntoTheLibraryAndKeptWhenTheFileIsThere) {
    OnDisk("20240501093000.jpg");
    const auto photo = slot.AddPhotoData("/data/user/0/old.install/files/PhotoLibrary/20240501093000.jpg", {}, 1);
    slot.CheckAndClearPhotos(false, cache);
    ASSERT_EQ(slot.Photos->Count(), 1);
    // The same object has to remain: the path is changed in place, not by swapping in a new entry.
    EXPECT_EQ((*slot.Photos)[0], photo);
    EXPECT_EQ(photo->FileName.Value(), Library("20240501093000.jpg"));
}

TEST_F(SlotCleaning, APathWrittenWithBackslashesIsRebasedByItsLastPart) {
    OnDisk("a.png");
    slot.AddPhotoData("C:\\Users\\me\\PhotoLibrary\\a.png", {}, 1);
    slot.CheckAndClearPhotos(false, cache);
    EXPECT_EQ(NamesLeft(), std::vector<std::string>{Library("a.png")});
}

struct EntryCase {
    const char* name;
    bool isVideo;
    bool onDisk;
    bool cached;
    bool surpportVideo;
    bool kept;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EntryCase.
void PrintTo(const EntryCase& entry, std::ostream* out) { *out << entry.name; }

class SlotCleaningEntry : public SlotCleaning, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(SlotCleaningEntry, KeepsWhatCanBeShown) {
    const EntryCase& entry = GetParam();
    const std::string file = entry.isVideo ? "clip.mp4" : "photo.jpg";
    if (entry.onDisk)
        OnDisk(file);
    if (entry.cached)
        cache.Cache(Library(file));
    // File and texture sit under the library path while the entry names another folder, so a kept
    // entry proves that the path was rebased before the lookup.
    if (entry.isVideo)
        slot.AddVideoData("/elsewhere/" + file, {}, 1, 640, 480);
    else
        slot.AddPhotoData("/elsewhere/" + file, {}, 1);
    slot.CheckAndClearPhotos(entry.surpportVideo, cache);
    EXPECT_EQ(slot.Photos->Count(), entry.kept ? 1 : 0);
}

// Without video support a file on disk is not enough for a video, but a cached texture is:
// VideoWithoutSupport is dropped and VideoCachedWithoutSupport kept. The names become test names,
// so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlotCleaningEntry,
    ::testing::Values(EntryCase{"PhotoOnDisk", false, true, false, false, true},
                      EntryCase{"PhotoOnlyCached", false, false, true, false, true},
                      EntryCase{"PhotoMissing", false, false, false, true, false},
                      EntryCase{"VideoWithSupport", true, true, false, true, true},
                      EntryCase{"VideoWithoutSupport", true, true, false, false, false},
                      EntryCase{"VideoMissingWithSupport", true, false, false, true, false},
                      EntryCase{"VideoMissingWithoutSupport", true, false, false, false, false},
                      EntryCase{"VideoCachedWithoutSupport", true, false, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlotCleaning, EntriesAreVisitedFromTheLastSoEveryDroppedOneGoes) {
    OnDisk("keep1.jpg");
    OnDisk("keep2.jpg");
    // gone2 and gone3 are neighbours on purpose. A forward loop removing by index would skip gone3
    // once gone2 had gone; going backwards removes indexes 5, 3, 2 and 0 without shifting any
    // entry still to be visited.
    for (const char* name : {"gone1.jpg", "keep1.jpg", "gone2.jpg", "gone3.jpg", "keep2.jpg", "gone4.jpg"})
        slot.AddPhotoData(std::string("/old/") + name, {}, 1);
    slot.CheckAndClearPhotos(true, cache);
    EXPECT_EQ(NamesLeft(), (std::vector<std::string>{Library("keep1.jpg"), Library("keep2.jpg")}));
}

TEST_F(SlotCleaning, AFolderOfTheSameNameIsNoFileAndNullEntriesGo) {
    std::filesystem::create_directories(Library("folder.jpg"));
    slot.AddPhotoData("/old/folder.jpg", {}, 1);
    // The list exists only because an entry was added just before, so these two lines can't be
    // swapped.
    slot.Photos->Add(nullptr);
    slot.CheckAndClearPhotos(true, cache);
    EXPECT_EQ(slot.Photos->Count(), 0);
}

TEST_F(SlotCleaning, ASlotWithoutAPhotoListStaysAsItIs) {
    slot.CheckAndClearPhotos(true, cache);
    EXPECT_EQ(slot.Photos, nullptr);
}

}  // namespace
}  // namespace app
