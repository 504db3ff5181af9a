/*
 * Checks that design records keep their content between serialized bytes, typed objects and JSON,
 * measured against stored fixtures. A templated helper reads a fixture, compares its object graph
 * with the JSON and writes it back, for whichever record type a test names. Other tests look at
 * single fields of a read set, or build the same records by hand and compare the serialized bytes
 * with the fixture. Byte comparison is strict: a value, null or shared reference that is written
 * differently fails the test.
 */
#include <gtest/gtest.h>

#include "../../nrbf/FixtureSupport.h"
#include "app/design/AlbumModeConfigs.h"
#include "app/design/AlbumModeGroup.h"
#include "nrbf/Serializer.h"

namespace {

using namespace nrbf_test;
using app::AlbumModeConfigs;
using app::AlbumModeData;
using app::AlbumModeGroup;
using app::PhotoData;
using app::Vec3;

// The record is read from the gunzipped .data fixture but compared with the raw .nrbf one, so both
// files have to hold the same bytes. The null check is an ASSERT because the record is
// dereferenced right after; it ends only this call, and the caller's loop goes on to the next
// name.
template <class T>
void ExpectFixtureRoundTrip(const std::string& name) {
    const Bytes raw = Fixture(name + ".nrbf");
    const auto record = nrbf::Deserialize<T>(Gunzip(Fixture(name + ".data")));
    ASSERT_NE(record, nullptr);
    nrbf::GraphBuilder builder;
    const nrbf::Document document = nrbf::ToDocument(*record, builder);
    ExpectGraphMatches(*document.root, FixtureJson(name));
    EXPECT_EQ(nrbf::Serialize(*record), raw);
}

TEST(DesignFixtures, ConfigurationsReadAsTheirJsonAndWriteBackTheSameBytes) {
    for (const char* name : {"album-empty", "album-two-designs"}) {
        SCOPED_TRACE(name);
        ExpectFixtureRoundTrip<AlbumModeConfigs>(name);
    }
}

TEST(DesignFixtures, SingleDesignsReadAsTheirJsonAndWriteBackTheSameBytes) {
    for (const char* name : {"design-upload", "strings-shared"}) {
        SCOPED_TRACE(name);
        ExpectFixtureRoundTrip<AlbumModeGroup>(name);
    }
}

TEST(DesignFixtures, TwoDesignsKeepNullsVectorsAndTheSharedMap) {
    const auto set = nrbf::Deserialize<AlbumModeConfigs>(Fixture("album-two-designs.nrbf"));
    ASSERT_EQ(set->AllModeDatas->Count(), 2);
    const auto& polaroid = (*set->AllModeDatas)[0];
    // This compares shared pointers, so the map has to hold the very object that is in the list. A
    // reader that built an equal second copy for the reference would fail here.
    EXPECT_EQ(*set->ConfigMap->Find(nrbf::String("album_polaroid_03")), polaroid);
    ASSERT_EQ(polaroid->TextTag->size(), 4u);
    EXPECT_TRUE((*polaroid->TextTag)[1].IsNull());
    EXPECT_EQ((*polaroid->TextTag)[3].Value().size(), 156u);
    const auto& photo = (*(*polaroid->DataGroup)[0]->Photos)[0];
    EXPECT_EQ(photo->LocalPos->X, -12.5f);
    EXPECT_EQ(photo->LocalPos->Y, 3.75f);
    EXPECT_EQ(photo->LocalScale, 1.2f);
    const auto& video = (*(*polaroid->DataGroup)[1]->Photos)[0];
    EXPECT_TRUE(video->IsVideo);
    EXPECT_EQ(video->Width, 1920);
    EXPECT_EQ(video->Height, 1080);
    EXPECT_EQ(polaroid->CharaWidget, nullptr);
    const auto& grid = (*set->AllModeDatas)[1];
    EXPECT_TRUE(grid->TimeWidget->FileName.IsNull());
    EXPECT_EQ(set->CurModeGroupIndex, 1);
}

TEST(DesignFixtures, EmptySetBuiltInCodeMatchesThePlatformBytes) {
    AlbumModeConfigs set;
    set.AllModeDatas = std::make_shared<nrbf::List<std::shared_ptr<AlbumModeGroup>>>();
    set.ConfigMap = std::make_shared<nrbf::Dictionary<nrbf::String, std::shared_ptr<AlbumModeGroup>>>();
    set.CurModeGroupIndex = -1;
    EXPECT_EQ(nrbf::Serialize(set), Fixture("album-empty.nrbf"));
}

std::shared_ptr<AlbumModeData> Slot() {
    auto slot = std::make_shared<AlbumModeData>();
    slot->Photos = std::make_shared<nrbf::List<std::shared_ptr<PhotoData>>>();
    return slot;
}

std::shared_ptr<PhotoData> Photo(const std::string& name, Vec3 position, float scale, int width = 0, int height = 0) {
    auto photo = std::make_shared<PhotoData>();
    // The width alone decides what is built: 720 makes a video, while the default 0 leaves a still
    // photo.
    photo->IsVideo = width != 0;
    photo->FileName = "/data/user/0/app/files/PhotoLibrary/" + name;
    photo->Width = width;
    photo->Height = height;
    photo->LocalPos = std::make_shared<Vec3>(position);
    photo->LocalScale = scale;
    return photo;
}

TEST(DesignFixtures, UploadDesignBuiltInCodeMatchesThePlatformBytes) {
    AlbumModeGroup design;
    design.ModeFileName = "album_single_01";
    design.DataGroup = std::make_shared<nrbf::List<std::shared_ptr<AlbumModeData>>>();
    design.DataGroup->Add(Slot());
    design.DataGroup->Add(Slot());
    design.Count = 2;
    design.BgData = Slot();
    // Each Slot call makes its own list, so nulling the second slot's list below leaves this
    // reference good.
    auto& photos = *(*design.DataGroup)[0]->Photos;
    photos.Add(Photo("a.jpg", Vec3(0, 12.75f, 0), 1));
    photos.Add(Photo("b.jpg", Vec3(-7.125f, 0, 0), 1.1f));
    photos.Add(Photo("c.jpg", Vec3(3, 4, 5), 0.75f));
    (*design.DataGroup)[1]->Photos = nullptr;
    design.BgData->Photos->Add(Photo("loop.mp4", Vec3(0, 0, 0), 1, 720, 1280));
    // An empty array, not a null one; the format writes the two differently.
    design.TextTag = std::make_shared<std::vector<nrbf::String>>();
    design.CharaWidget = std::make_shared<app::CharaWidgetData>();
    design.CharaWidget->FileName = "chara_square_02";
    EXPECT_EQ(nrbf::Serialize(design), Fixture("design-upload.nrbf"));
}

TEST(DesignFixtures, AnotherRecordAtTheRootIsAnInvalidCast) {
    EXPECT_THROW(nrbf::Deserialize<AlbumModeConfigs>(Fixture("notion-three.nrbf")), nrbf::InvalidCastError);
    // The design fixture is readable as an AlbumModeGroup, as a test above shows, so only the
    // requested root type is wrong here.
    EXPECT_THROW(nrbf::Deserialize<AlbumModeConfigs>(Fixture("design-upload.nrbf")), nrbf::InvalidCastError);
}

}  // namespace
