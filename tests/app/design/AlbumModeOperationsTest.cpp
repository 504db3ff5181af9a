/*
 * Checks the editing operations on designs in memory, with no files involved. It goes from the
 * inside out: the slots, texts and widgets of one design, then the photos in a slot, the vector
 * conversions, and last the set that holds designs. The set keeps a list, a map from template name
 * to design, and the index of the current design; Init rebuilds the map from the list, and adding
 * a design updates both.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/design/AlbumModeConfigs.h"
#include "app/design/ModeDataUtility.h"

namespace app {
namespace {

// Gives a design with a template name and no slots, which is enough for the tests of the set.
std::shared_ptr<AlbumModeGroup> Design(const char* name) {
    auto design = std::make_shared<AlbumModeGroup>();
    design->ModeFileName = name;
    return design;
}

void ExpectVec3(const std::shared_ptr<Vec3>& vec, float x, float y, float z) {
    // A fatal failure leaves only this helper, so the reads below are spared a null pointer while
    // the calling test carries on.
    ASSERT_NE(vec, nullptr);
    EXPECT_EQ(vec->X, x);
    EXPECT_EQ(vec->Y, y);
    EXPECT_EQ(vec->Z, z);
}

TEST(AlbumModeGroupSlots, InitWithDataAddsEmptyContentSlotsAndAFreshBackground) {
    AlbumModeGroup design;
    design.InitWithData(3);
    ASSERT_NE(design.DataGroup, nullptr);
    ASSERT_EQ(design.DataGroup->Count(), 3);
    EXPECT_EQ(design.Count, 3);
    std::vector<std::shared_ptr<AlbumModeData>> slots(design.DataGroup->begin(), design.DataGroup->end());
    // The background goes through the same checks as the content slots.
    slots.push_back(design.BgData);
    for (const auto& slot : slots) {
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->CarouselInterval, 2.0f);
        ASSERT_NE(slot->Photos, nullptr);
        EXPECT_EQ(slot->Photos->Count(), 0);
    }
    // The slots must be separate objects, or a photo added to one would turn up in the other.
    EXPECT_NE((*design.DataGroup)[0], (*design.DataGroup)[1]);
}

TEST(AlbumModeGroupSlots, InitWithDataKeepsExistingSlotsAndReplacesTheBackground) {
    AlbumModeGroup design;
    design.InitWithData(1);
    (*design.DataGroup)[0]->AddPhotoData("/lib/a.jpg", {}, 1);
    const auto oldBackground = design.BgData;
    design.InitWithData(2);
    // New slots are appended to those already there: 1 + 2 = 3. Count takes the last argument, 2,
    // so after a second call it is not the length of DataGroup.
    ASSERT_EQ(design.DataGroup->Count(), 3);
    EXPECT_EQ((*design.DataGroup)[0]->Photos->Count(), 1);
    EXPECT_EQ(design.Count, 2);
    EXPECT_NE(design.BgData, oldBackground);
}

TEST(AlbumModeGroupSlots, SlotsAreAddressedFromMinusOneForTheBackground) {
    AlbumModeGroup design;
    // Before InitWithData there are no slots, and asking for one gives null instead of failing.
    EXPECT_EQ(design.GetAlbumData(0), nullptr);
    design.InitWithData(2);
    EXPECT_EQ(design.GetAlbumData(-1), design.BgData);
    EXPECT_EQ(design.GetAlbumData(0), (*design.DataGroup)[0]);
    EXPECT_EQ(design.GetAlbumData(1), (*design.DataGroup)[1]);
    // With two slots the valid range is -1 to 1, so 2 and -2 are the nearest values outside it on
    // either side.
    for (std::int32_t outside : {2, -2, 100})
        EXPECT_EQ(design.GetAlbumData(outside), nullptr) << outside;
}

TEST(AlbumModeGroupSlots, ResetModeEmptiesContentButKeepsTemplateAndWidgets) {
    auto design = Design("album_grid_01");
    design->InitWithData(2);
    const std::vector<std::string> texts{"a"};
    design->CollectTagTextContent(texts);
    design->InitTimeWidget("clock_round");
    design->InitCharaWidget("chara_corner");
    design->ResetMode();
    // The list object stays and is emptied, while the background and the texts go back to null.
    // Code that runs after a reset must expect a null BgData.
    EXPECT_EQ(design->DataGroup->Count(), 0);
    EXPECT_EQ(design->BgData, nullptr);
    EXPECT_EQ(design->TextTag, nullptr);
    EXPECT_EQ(design->Count, 0);
    EXPECT_EQ(design->ModeFileName, "album_grid_01");
    EXPECT_EQ(design->TimeWidget->FileName, "clock_round");
    EXPECT_EQ(design->CharaWidget->FileName, "chara_corner");
}

TEST(AlbumModeGroupTexts, CollectTakesEveryTextInOrderAndIgnoresAnEmptySet) {
    AlbumModeGroup design;
    design.CollectTagTextContent({});
    // An empty set of texts leaves TextTag null; it does not create an empty list.
    EXPECT_EQ(design.TextTag, nullptr);
    const std::vector<std::string> texts{"生日快乐", "", "2024"};
    design.CollectTagTextContent(texts);
    ASSERT_NE(design.TextTag, nullptr);
    ASSERT_EQ(design.TextTag->size(), 3u);
    EXPECT_EQ((*design.TextTag)[0], "生日快乐");
    EXPECT_EQ((*design.TextTag)[1], "");
    EXPECT_EQ((*design.TextTag)[2], "2024");
    const auto first = design.TextTag;
    // Nor does an empty set clear texts collected earlier: the same list object stays in place.
    design.CollectTagTextContent({});
    EXPECT_EQ(design.TextTag, first);
}

TEST(AlbumModeGroupWidgets, ChoosingPlacingAndResettingTheClock) {
    AlbumModeGroup design;
    design.ResetTimeWidget();
    // Resetting a widget that was never chosen does nothing and creates none.
    EXPECT_EQ(design.TimeWidget, nullptr);
    design.InitTimeWidget("clock_round");
    ASSERT_NE(design.TimeWidget, nullptr);
    // Choosing a widget sets only its name. Position stays null and scale 0 until UpdateTimeWidget
    // places it, so readers must allow for both.
    EXPECT_EQ(design.TimeWidget->LocalPos, nullptr);
    EXPECT_EQ(design.TimeWidget->LocalScale, 0.0f);
    design.UpdateTimeWidget({10, -20, 0}, 1.5f);
    // Choosing another clock replaces the name and keeps the placement made for the first one.
    design.InitTimeWidget("clock_square");
    EXPECT_EQ(design.TimeWidget->FileName, "clock_square");
    ExpectVec3(design.TimeWidget->LocalPos, 10, -20, 0);
    EXPECT_EQ(design.TimeWidget->LocalScale, 1.5f);
    design.ResetTimeWidget();
    // Reset keeps the widget object: the name becomes null and the scale 1, but the position stays
    // where it was.
    EXPECT_TRUE(design.TimeWidget->FileName.IsNull());
    EXPECT_EQ(design.TimeWidget->LocalScale, 1.0f);
    ExpectVec3(design.TimeWidget->LocalPos, 10, -20, 0);
}

TEST(AlbumModeGroupWidgets, TheCharacterWidgetFollowsTheSameRules) {
    AlbumModeGroup design;
    design.InitCharaWidget("chara_corner");
    design.UpdateCharaWidget({1, 2, 3}, 0.75f);
    design.ResetCharaWidget();
    EXPECT_TRUE(design.CharaWidget->FileName.IsNull());
    EXPECT_EQ(design.CharaWidget->LocalScale, 1.0f);
    ExpectVec3(design.CharaWidget->LocalPos, 1, 2, 3);
    // The two widgets are independent; work on the character one must not create a clock.
    EXPECT_EQ(design.TimeWidget, nullptr);
}

TEST(AlbumModeGroupWidgets, PlacingAWidgetNeverChosenIsRefused) {
    AlbumModeGroup design;
    // Placing needs an earlier InitTimeWidget. Unlike a reset, which is ignored without a widget,
    // it throws.
    EXPECT_THROW(design.UpdateTimeWidget({1, 1, 0}, 1), std::logic_error);
    EXPECT_THROW(design.UpdateCharaWidget({1, 1, 0}, 1), std::logic_error);
}

TEST(AlbumModeDataPhotos, PhotosAndVideosAreAppendedWithTheirPlacement) {
    AlbumModeData slot;
    const auto photo = slot.AddPhotoData("/lib/a.jpg", {3, 4, 0}, 1.25f);
    const auto video = slot.AddVideoData("/lib/b.mp4", {-1, 0, 0}, 0.5f, 1920, 1080);
    ASSERT_EQ(slot.Photos->Count(), 2);
    EXPECT_EQ((*slot.Photos)[0], photo);
    EXPECT_EQ((*slot.Photos)[1], video);
    EXPECT_FALSE(photo->IsVideo);
    EXPECT_EQ(photo->FileName, "/lib/a.jpg");
    // Photos carry no size of their own, so width and height stay 0; only AddVideoData takes them.
    EXPECT_EQ(photo->Width, 0);
    EXPECT_EQ(photo->Height, 0);
    ExpectVec3(photo->LocalPos, 3, 4, 0);
    EXPECT_EQ(photo->LocalScale, 1.25f);
    EXPECT_TRUE(video->IsVideo);
    EXPECT_EQ(video->Width, 1920);
    EXPECT_EQ(video->Height, 1080);
}

TEST(AlbumModeDataPhotos, UpdateMovesOnlyTheChosenEntry) {
    AlbumModeData slot;
    slot.AddPhotoData("/lib/a.jpg", {0, 0, 0}, 1);
    slot.AddPhotoData("/lib/b.jpg", {0, 0, 0}, 1);
    // Keeps the pointer so that the checks below can tell both kinds of change apart: a replaced
    // position object and new values written into a shared one.
    const auto before = (*slot.Photos)[0]->LocalPos;
    slot.UpdatePhotoData(1, {5, 6, 7}, 2);
    ExpectVec3((*slot.Photos)[1]->LocalPos, 5, 6, 7);
    EXPECT_EQ((*slot.Photos)[1]->LocalScale, 2.0f);
    EXPECT_EQ((*slot.Photos)[0]->LocalPos, before);
    ExpectVec3(before, 0, 0, 0);
    // Two entries have indexes 0 and 1, so 2 is the first one outside.
    EXPECT_THROW(slot.UpdatePhotoData(2, {}, 1), std::out_of_range);
}

TEST(AlbumModeDataPhotos, UpdateOnASlotWithoutPhotosChangesNothing) {
    AlbumModeData neverFilled;
    neverFilled.UpdatePhotoData(0, {5, 6, 7}, 2);
    // The update must not create a photo list as a side effect.
    EXPECT_EQ(neverFilled.Photos, nullptr);
    AlbumModeData emptied;
    emptied.AddPhotoData("/lib/a.jpg", {}, 1);
    emptied.RemovePhotoDta(0);
    // Index 3 is ignored because the slot is empty. In a slot with photos an index outside the
    // list throws, as the test above shows.
    emptied.UpdatePhotoData(3, {5, 6, 7}, 2);
    EXPECT_EQ(emptied.Photos->Count(), 0);
}

TEST(AlbumModeDataPhotos, RemoveTakesOutTheIndexedEntry) {
    AlbumModeData slot;
    slot.AddPhotoData("/lib/a.jpg", {}, 1);
    slot.AddPhotoData("/lib/b.jpg", {}, 1);
    slot.AddPhotoData("/lib/c.jpg", {}, 1);
    slot.RemovePhotoDta(1);
    ASSERT_EQ(slot.Photos->Count(), 2);
    EXPECT_EQ((*slot.Photos)[0]->FileName, "/lib/a.jpg");
    // Entries behind the removed one move down, so c.jpg goes from index 2 to 1 and indexes kept
    // by a caller go stale.
    EXPECT_EQ((*slot.Photos)[1]->FileName, "/lib/c.jpg");
    EXPECT_THROW(slot.RemovePhotoDta(-1), std::out_of_range);
    EXPECT_THROW(slot.RemovePhotoDta(2), std::out_of_range);
    // Removing from a slot without photos throws, where updating one does nothing.
    EXPECT_THROW(AlbumModeData().RemovePhotoDta(0), std::out_of_range);
}

TEST(ModeDataUtilityConversions, VectorsCrossBothWaysAndANeverPlacedPositionIsTheOrigin) {
    // These values are exact in binary, so plain equality is enough.
    const auto vec = ModeDataUtility::ToVec3({1.5f, -2.25f, 3});
    ExpectVec3(vec, 1.5f, -2.25f, 3);
    const engine::Vector3 back = ModeDataUtility::ToVector3(vec);
    EXPECT_EQ(back.x, 1.5f);
    EXPECT_EQ(back.y, -2.25f);
    EXPECT_EQ(back.z, 3.0f);
    // A widget that was chosen but not placed has a null position, and this conversion turns it
    // into (0, 0, 0).
    const engine::Vector3 origin = ModeDataUtility::ToVector3(nullptr);
    EXPECT_EQ(origin.x, 0.0f);
    EXPECT_EQ(origin.y, 0.0f);
    EXPECT_EQ(origin.z, 0.0f);
}

class DesignSet : public ::testing::Test {
protected:
    std::shared_ptr<AlbumModeConfigs> set = AlbumModeConfigs::CreateEmpty();
};

TEST_F(DesignSet, AnEmptySetHasNoCurrentDesign) {
    set->Init();
    EXPECT_EQ(set->AllModeDatas->Count(), 0);
    EXPECT_EQ(set->CurModeGroupIndex, -1);
    EXPECT_EQ(set->GetCurSelectAlbumMode(), nullptr);
}

TEST_F(DesignSet, AddedDesignsAreFoundByTemplateNameAndNullOrEmptyFindNothing) {
    set->Init();
    const auto polaroid = Design("album_polaroid_03");
    const auto grid = Design("album_grid_01");
    set->AddAlbumModeGroup(polaroid);
    set->AddAlbumModeGroup(grid);
    // The design added last is asked for first, so an answer that just followed the list order
    // would fail.
    EXPECT_EQ(set->QueryAlbumModeGroup("album_grid_01"), grid);
    EXPECT_EQ(set->QueryAlbumModeGroup("album_polaroid_03"), polaroid);
    EXPECT_EQ(set->QueryAlbumModeGroup("album_other"), nullptr);
    // A null string and an empty one are different values in nrbf::String, so both are tried.
    EXPECT_EQ(set->QueryAlbumModeGroup(nrbf::String()), nullptr);
    EXPECT_EQ(set->QueryAlbumModeGroup(""), nullptr);
    ASSERT_EQ(set->AllModeDatas->Count(), 2);
    EXPECT_EQ((*set->AllModeDatas)[0], polaroid);
}

TEST_F(DesignSet, ADesignEntersOnceAndOnlyWithATemplateName) {
    // Init has not been called here, so a set from CreateEmpty must be ready to take designs as it
    // is.
    set->AddAlbumModeGroup(Design("album_grid_01"));
    EXPECT_THROW(set->AddAlbumModeGroup(Design("album_grid_01")), std::invalid_argument);
    EXPECT_THROW(set->AddAlbumModeGroup(std::make_shared<AlbumModeGroup>()), std::invalid_argument);
    EXPECT_THROW(set->AddAlbumModeGroup(nullptr), std::invalid_argument);
    // The refused designs must leave no trace in the list, so a caller can catch the exception and
    // keep using the set.
    EXPECT_EQ(set->AllModeDatas->Count(), 1);
}

TEST_F(DesignSet, CurrentDesignIsFoundByIdentity) {
    const auto a = Design("album_a");
    const auto b = Design("album_b");
    set->AddAlbumModeGroup(a);
    set->AddAlbumModeGroup(b);
    set->SetCurMode(b);
    EXPECT_EQ(set->CurModeGroupIndex, 1);
    EXPECT_EQ(set->GetCurSelectAlbumMode(), b);
    // Same name but another object, so it is not found. The index drops from 1 to -1 instead of
    // keeping the earlier choice.
    set->SetCurMode(Design("album_b"));
    EXPECT_EQ(set->CurModeGroupIndex, -1);
    EXPECT_EQ(set->GetCurSelectAlbumMode(), nullptr);
}

TEST_F(DesignSet, AStoredIndexPastTheListGivesNoCurrentDesign) {
    set->AddAlbumModeGroup(Design("album_a"));
    // One design makes 0 the only valid index. The index is saved with the set, so a value read
    // from a file may not fit the list.
    set->CurModeGroupIndex = 1;
    EXPECT_EQ(set->GetCurSelectAlbumMode(), nullptr);
}

TEST_F(DesignSet, InitRebuildsTheMapFromTheListKeepingTheFirstOfANameTwice) {
    const auto first = Design("album_a");
    const auto twice = Design("album_a");
    const auto unnamed = std::make_shared<AlbumModeGroup>();
    for (const auto& design : {first, twice, unnamed, std::shared_ptr<AlbumModeGroup>()})
        set->AllModeDatas->Add(design);
    set->ConfigMap = std::make_shared<nrbf::Dictionary<nrbf::String, std::shared_ptr<AlbumModeGroup>>>();
    // Present in the map but not in the list, to show that Init starts the map afresh and does not
    // merge into the old one.
    set->ConfigMap->Add("stale", Design("stale"));
    set->Init();
    // Of the four list entries only the first gets a key: the second repeats its name, the third
    // has no name and the last is null.
    EXPECT_EQ(set->ConfigMap->Count(), 1);
    EXPECT_EQ(set->QueryAlbumModeGroup("album_a"), first);
    EXPECT_EQ(set->QueryAlbumModeGroup("stale"), nullptr);
    // Init leaves the list alone, repeated, unnamed and null entries included, so positions held
    // in CurModeGroupIndex stay valid.
    EXPECT_EQ(set->AllModeDatas->Count(), 4);
}

TEST(DesignSetRead, ASetWithoutAListStillTakesDesigns) {
    // Built directly instead of through CreateEmpty, so Init has to leave a list and a map that
    // AddAlbumModeGroup can use.
    AlbumModeConfigs set;
    set.Init();
    ASSERT_NE(set.AllModeDatas, nullptr);
    set.AddAlbumModeGroup(Design("album_a"));
    EXPECT_EQ(set.AllModeDatas->Count(), 1);
}

}  // namespace
}  // namespace app
