/*
 * Drives the design records of UIManager on a running app and compares the set in memory, the
 * design file and the photo library folder. A typical test launches the app, loads the set,
 * chooses a design, fills its slots with cached photos and publishes it, which lists the design
 * and saves. Dropping the set or the photo cache then takes the place of a restart. Two tests
 * plant files before the launch to check how a start recovers from them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "PhotoSceneFixture.h"
#include "app/design/AlbumModeConfigs.h"
#include "app/design/AlbumModeData.h"
#include "app/design/AlbumModeGroup.h"
#include "app/design/PhotoData.h"
#include "app/shell/UIManager.h"
#include "engine/media/Texture2D.h"
#include "platform/FakeGallery.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The shell's design-record operations on the running app: the design file in the data
// folder, the photo library written from the real photo cache.
class DesignRecordsScene : public PhotoSceneFixture {
protected:
    UIManager& Manager() { return UIManager::Instance(); }
    fs::path DesignFile() const { return dataFolder / "AlbumModeGroupData.data"; }
    // Ends in a slash because photo names are appended directly, and the resulting path serves
    // both as the record's file name and as the cache key.
    std::string Library() const { return dataFolder.Path().string() + "/PhotoLibrary/"; }

    std::set<std::string> LibraryFiles() const {
        std::set<std::string> names;
        // directory_iterator throws on a missing folder, so a library that was never written
        // counts as empty.
        if (!fs::exists(Library())) return names;
        for (const auto& entry : fs::directory_iterator(Library())) names.insert(entry.path().filename().string());
        return names;
    }

    // A design of template name with one content slot holding the given library photos.
    std::shared_ptr<AlbumModeGroup> Choose(const std::string& name) {
        bool isNew = false;
        auto design = Manager().GetAlbumModeGroup(name, isNew);
        // Only a new design is named and given its slot; a known one comes back with the slots and
        // photos it already has.
        if (isNew) {
            design->ModeFileName = nrbf::String(name);
            design->InitWithData(1);
        }
        return design;
    }

    // Enters the photo in the slot's record and in the cache under the same path, but writes no
    // file. A file of that name in the library therefore comes from the manager, unless the test
    // put it there.
    void AddCachedPhoto(AlbumModeData& slot, const std::string& name) {
        auto photo = std::make_shared<PhotoData>();
        photo->FileName = nrbf::String(Library() + name);
        slot.Photos->Add(photo);
        auto texture = std::make_shared<engine::Texture2D>(6, 4);
        texture->Fill(engine::Color32{30, 160, 90, 255});
        Photos().CacheTexture(Library() + name, texture);
    }

    void Publish() {
        // The design joins the set before the set is saved, so that the file includes it.
        Manager().TryToAddCurAlbumModeGroup();
        Manager().SaveModeDataToPersistent();
    }

    platform::FakeGallery gallery;
};

TEST_F(DesignRecordsScene, BeforeTheSetIsLoadedNoDesignIsHandedOut) {
    Launch(gallery);
    auto earlier = std::make_shared<AlbumModeGroup>();
    Manager().SetCurAlbumData(earlier);
    // Starts as true so that the check below proves the call wrote false: a refused request is not
    // reported as a new design.
    bool isNew = true;
    EXPECT_EQ(Manager().GetAlbumModeGroup("album_a", isNew), nullptr);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(Manager().ModeDataGroup, earlier);
    EXPECT_EQ(Manager().GetCurSelectAlbumMode(), nullptr);
}

TEST_F(DesignRecordsScene, AFreshInstallStartsWithAnEmptySetAndNoCurrentDesign) {
    Launch(gallery);
    auto set = Manager().InitModeDataConfig();
    ASSERT_EQ(set, Manager().AllModeConfig);
    EXPECT_EQ(set->AllModeDatas->Count(), 0);
    // An index of -1 stands for no current design.
    EXPECT_EQ(set->CurModeGroupIndex, -1);
    EXPECT_EQ(Manager().GetCurSelectAlbumMode(), nullptr);
    // Loading without a file does not create one.
    EXPECT_FALSE(fs::exists(DesignFile()));
}

TEST_F(DesignRecordsScene, ANewDesignEntersTheSetOnlyWhenPublishedAndComesBackAfterARestart) {
    Launch(gallery);
    Manager().InitModeDataConfig();
    bool isNew = false;
    auto design = Manager().GetAlbumModeGroup("album_a", isNew);
    ASSERT_TRUE(design);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(Manager().ModeDataGroup, design);
    EXPECT_EQ(Manager().AllModeConfig->AllModeDatas->Count(), 0);

    design->ModeFileName = nrbf::String("album_a");
    design->InitWithData(2);
    Publish();
    // Publishing also makes the design current, as the same object and not a copy.
    ASSERT_EQ(Manager().GetCurSelectAlbumMode(), design);
    // Choosing the template again resumes the same design object.
    EXPECT_EQ(Manager().GetAlbumModeGroup("album_a", isNew), design);
    EXPECT_FALSE(isNew);
    // Publishing twice does not list the design twice.
    Publish();
    EXPECT_EQ(Manager().AllModeConfig->AllModeDatas->Count(), 1);

    // Dropping the set makes the next load read the file, so the name and the two slots below come
    // from disk and not from the old object.
    Manager().AllModeConfig.reset();
    Manager().InitModeDataConfig();
    auto reloaded = Manager().GetCurSelectAlbumMode();
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->ModeFileName.Value(), "album_a");
    ASSERT_TRUE(reloaded->DataGroup);
    EXPECT_EQ(reloaded->DataGroup->Count(), 2);
}

TEST_F(DesignRecordsScene, GetAlbumDataGivesTheBackgroundASlotOrNone) {
    Launch(gallery);
    Manager().InitModeDataConfig();
    auto design = Choose("album_a");
    // -1 addresses the background and 0 upwards the content slots. Choose made one slot, so 0 is
    // the last valid index; 1 and -2 give null and not an error.
    EXPECT_EQ(Manager().GetAlbumData(-1), design->BgData);
    EXPECT_EQ(Manager().GetAlbumData(0), (*design->DataGroup)[0]);
    EXPECT_EQ(Manager().GetAlbumData(1), nullptr);
    EXPECT_EQ(Manager().GetAlbumData(-2), nullptr);
}

TEST_F(DesignRecordsScene, SavingLeavesOnlyTheCurrentDesignsCachedPhotosInTheLibrary) {
    Launch(gallery);
    Manager().InitModeDataConfig();
    auto other = Choose("album_b");
    AddCachedPhoto(*(*other->DataGroup)[0], "20250101000000.jpg");
    Publish();
    // The first photo must be in the library here, or its absence after the second save would
    // prove nothing.
    ASSERT_EQ(LibraryFiles(), (std::set<std::string>{"20250101000000.jpg"}));

    auto current = Choose("album_a");
    AddCachedPhoto(*(*current->DataGroup)[0], "20250305140709.png");
    // The current design's background counts as well as its content slots, and the upper-case
    // extension has to survive the save.
    AddCachedPhoto(*current->BgData, "20250305140710.JPG");
    Publish();

    // The photo of album_b is gone although nothing here removed that design: the folder follows
    // the current design alone.
    EXPECT_EQ(LibraryFiles(), (std::set<std::string>{"20250305140709.png", "20250305140710.JPG"}));
    // The photo survives a restart of the library's cache: it is a real image on disk.
    Photos().ClearPhoto();
    auto loaded = Photos().LoadTexture2D(Library() + "20250305140709.png", true);
    ASSERT_TRUE(loaded);
    // 6 is the width of the texture that AddCachedPhoto made, now read back from the file.
    EXPECT_EQ(loaded->width(), 6);
    EXPECT_EQ(Manager().GetCurSelectAlbumMode(), current);
}

TEST_F(DesignRecordsScene, CheckAndCachePhotoTexWritesOnlyMissingCachedPhotosAndKeepsTheRest) {
    Launch(gallery);
    Manager().InitModeDataConfig();
    fs::create_directories(Library());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // manager looks. This name also gets a cached texture below, so it is the existing file that
    // keeps it from being overwritten.
    std::ofstream(Library() + "kept.jpg") << "not touched";
    auto design = Choose("album_a");
    AddCachedPhoto(*(*design->DataGroup)[0], "kept.jpg");
    AddCachedPhoto(*(*design->DataGroup)[0], "new.jpg");

    Manager().CheckAndCachePhotoTex(*(*design->DataGroup)[0]->Photos);

    EXPECT_EQ(LibraryFiles(), (std::set<std::string>{"kept.jpg", "new.jpg"}));
    std::ifstream kept(Library() + "kept.jpg");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "not touched");
}

TEST_F(DesignRecordsScene, ADamagedDesignFileIsKeptAsideAndTheSetStartsEmpty) {
    // An ofstream does not create folders, and the file has to be in place before the launch.
    fs::create_directories(dataFolder.Path());
    std::ofstream(DesignFile(), std::ios::binary) << "not an envelope";
    Launch(gallery);

    auto set = Manager().InitModeDataConfig();
    ASSERT_TRUE(set);
    EXPECT_EQ(set->AllModeDatas->Count(), 0);
    EXPECT_EQ(set->CurModeGroupIndex, -1);
    EXPECT_FALSE(fs::exists(DesignFile()));
    // The test does not fix the end of the set-aside name, so files are counted by prefix; exactly
    // one must remain.
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(dataFolder.Path()))
        if (entry.path().filename().string().starts_with("AlbumModeGroupData.data.corrupt-")) ++kept;
    EXPECT_EQ(kept, 1);
}

TEST_F(DesignRecordsScene, AStartAfterACrashBetweenTheFolderSwapsKeepsTheNewLibrary) {
    // Cut off after the old library was parked and before the new one moved in.
    const std::string root = dataFolder.Path().string() + "/PhotoLibrary";
    // PhotoLibrary itself is left absent, which is the state between the two moves. The start must
    // move the new folder into place and clear away both side folders, so only new.jpg remains.
    fs::create_directories(root + ".new");
    fs::create_directories(root + ".old");
    std::ofstream(root + ".new/new.jpg") << "new";
    std::ofstream(root + ".old/old.jpg") << "old";
    Launch(gallery);

    EXPECT_EQ(LibraryFiles(), (std::set<std::string>{"new.jpg"}));
    EXPECT_FALSE(fs::exists(root + ".new"));
    EXPECT_FALSE(fs::exists(root + ".old"));
}

}  // namespace
}  // namespace app
