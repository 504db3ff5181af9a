/*
 * Checks how changes to parameters, colours and textures reach the model and the record that is
 * saved for them. Parameter and colour changes wait in queues until the frame's updates are over,
 * so these tests set values, step a frame and then compare the model with the record's caches.
 * Texture changes take effect at once and are checked without a step. The later tests carry
 * records through files: from the media folder, after a reset, and from data already on disk when
 * the scene starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "Live2dControllerFixture.h"
#include "app/character/Live2dSyncData.h"
#include "app/character_editor/UI_CharaArchiveWindow.h"
#include "app/photos/PhotoManager.h"
#include "app/reminders/TimeManager.h"
#include "app/shell/UIManager.h"
#include "charmodel/RenderController.h"
#include "engine/core/Clock.h"
#include "engine/media/Texture2D.h"

namespace app::charactertest {
namespace {

using ControllerQueues = Live2dControllerFixture;

// Keeps the map's own iteration order, so a test can check the order of the entries as well as
// which ones exist.
std::vector<int> Indices(const Live2dSyncData::ParamMap& map) {
    std::vector<int> indices;
    for (const auto& [index, entry] : map) indices.push_back(index);
    return indices;
}

// The reference points into the controller's renderer list, and the index is not checked, so it
// must be that of an existing drawable.
charmodel::DrawableRenderer& Renderer(Live2dController& controller, int index) {
    return controller.renderCtrl->renderers()[static_cast<std::size_t>(index)];
}

// The queue starts as 1, then 0. The second change to 1 overwrites the value 5 with 7 but keeps
// the first position, so the record's order is {1, 0} and not {0, 1}.
TEST_F(ControllerQueues, TwoChangesOfOneParameterInAFrameApplyTheLaterOnceInTheFirstPlace) {
    Launch();
    Live2dController& controller = Controller();
    controller.SetParameters(1, 5);
    controller.SetParameters(0, -0.5f);
    controller.SetParameters(1, 7);
    // The record is marked dirty as soon as a change is requested, before the model has it.
    EXPECT_TRUE(controller.L2dData->IsDirty);
    // Nothing reaches the model before the frame's updates are over.
    EXPECT_FLOAT_EQ(controller.GetParameterValue(1), 2);

    tester().StepFrames(1);

    EXPECT_FLOAT_EQ(controller.GetParameterValue(1), 7);
    EXPECT_FLOAT_EQ(controller.GetParameterValue(0), -0.5f);
    EXPECT_EQ(Indices(*controller.L2dData->Cache), (std::vector<int>{1, 0}));
    EXPECT_FLOAT_EQ((*controller.L2dData->Cache->Find(1))->Value, 7);
}

struct ClampCase {
    const char* name;
    int index;
    float requested;
    float applied;
};

// Combines the scene fixture with a parameter, so each case gets a fresh scene and fresh fakes.
class ControllerClamping : public Live2dControllerFixture, public ::testing::WithParamInterface<ClampCase> {};

// The record must hold the clamped value, not the requested one: 12.5 asked of "Size" (0 to 10)
// has to read 10 in both the model and the cache.
TEST_P(ControllerClamping, AppliedAndRecordedWithinTheParameterRange) {
    const ClampCase& tested = GetParam();
    Launch();
    Controller().SetParameters(tested.index, tested.requested);
    tester().StepFrames(1);
    EXPECT_FLOAT_EQ(Controller().GetParameterValue(tested.index), tested.applied);
    ASSERT_TRUE(Controller().L2dData->Cache->ContainsKey(tested.index));
    EXPECT_FLOAT_EQ((*Controller().L2dData->Cache->Find(tested.index))->Value, tested.applied);
}

// The ranges come from the test model: index 0 is -1 to 1, index 1 is 0 to 10 and index 2 is 0 to
// 1.
INSTANTIATE_TEST_SUITE_P(Values, ControllerClamping,
                         ::testing::Values(ClampCase{"AboveMaximum", 1, 12.5f, 10}, ClampCase{"BelowMinimum", 0, -3, -1},
                                           ClampCase{"AtMaximum", 2, 1, 1}, ClampCase{"Inside", 1, 3.25f, 3.25f}),
                         [](const auto& info) { return info.param.name; });

class ControllerUnknownIndex : public Live2dControllerFixture, public ::testing::WithParamInterface<int> {};

// The valid change to parameter 0 is queued behind the bad one, which proves that an unknown index
// is passed over without ending the work on the queue.
TEST_P(ControllerUnknownIndex, IsSkippedAndNotRecordedWhileTheOthersApply) {
    Launch();
    Controller().SetParameters(GetParam(), 0.5f);
    Controller().SetParameters(0, 0.25f);
    Controller().SetDrawableColor(GetParam(), engine::Color{0.1f, 0.2f, 0.3f, 1});
    tester().StepFrames(1);
    EXPECT_EQ(Indices(*Controller().L2dData->Cache), std::vector<int>{0});
    EXPECT_TRUE(Indices(*Controller().L2dData->ColorCache).empty());
    EXPECT_FLOAT_EQ(Controller().GetParameterValue(0), 0.25f);
    EXPECT_EQ(Controller().GetParameters(GetParam()), -99);
}

// One index below the range, the first one past the three parameters, and one far beyond. All
// three lie outside the two drawables too, so the same value serves the colour call.
INSTANTIATE_TEST_SUITE_P(Indices, ControllerUnknownIndex, ::testing::Values(-1, TestModel::ParameterCount, 99));

TEST_F(ControllerQueues, ColourChangesCollapseByDrawableKeepTheirAlphaOnScreenAndRecordOnlyRgb) {
    Launch();
    Live2dController& controller = Controller();
    controller.SetDrawableColor(1, engine::Color{1, 0, 0, 1});
    controller.SetDrawableColor(0, engine::Color{0, 1, 0, 1});
    // Replaces the red queued for drawable 1 and keeps its place ahead of drawable 0. The alpha of
    // 0.5 differs from 1 so that its loss in the record can be seen further down.
    controller.SetDrawableColor(1, engine::Color{0.2f, 0.4f, 0.6f, 0.5f});
    tester().StepFrames(1);

    EXPECT_EQ(Renderer(controller, 1).color, (engine::Color{0.2f, 0.4f, 0.6f, 0.5f}));
    EXPECT_EQ(Renderer(controller, 0).color, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(Indices(*controller.L2dData->ColorCache), (std::vector<int>{1, 0}));
    const L2dParamData& recorded = **controller.L2dData->ColorCache->Find(1);
    EXPECT_FLOAT_EQ(recorded.R, 0.2f);
    EXPECT_FLOAT_EQ(recorded.G, 0.4f);
    EXPECT_FLOAT_EQ(recorded.B, 0.6f);

    // Re-applied from the record the colour is opaque.
    controller.ApplyL2dData();
    // The re-applied colour is compared after another frame, like the colours set directly.
    tester().StepFrames(1);
    EXPECT_EQ(Renderer(controller, 1).color, (engine::Color{0.2f, 0.4f, 0.6f, 1}));
}

// The two getters differ outside the model: GetParameterValue gives 0, which could also be a real
// value, while GetParameters gives -99, which lies outside the range of each test parameter.
TEST_F(ControllerQueues, ReadingParametersOutsideTheModelGivesZeroOrTheMarker) {
    Launch();
    EXPECT_FLOAT_EQ(Controller().GetParameterValue(1), 2);
    EXPECT_FLOAT_EQ(Controller().GetParameterValue(TestModel::ParameterCount), 0);
    EXPECT_FLOAT_EQ(Controller().GetParameters(1), 2);
    EXPECT_FLOAT_EQ(Controller().GetParameters(TestModel::ParameterCount), -99);
}

// Unlike SetParameters this bypasses the queue: 40 becomes 10 before any frame is stepped. The
// frame afterwards gives a queued change the chance to show up in the record, and none does.
TEST_F(ControllerQueues, UpdateParamClampsAtOnceAndLeavesTheRecordAlone) {
    Launch();
    Controller().UpdateParam(1, 40, charmodel::BlendMode::Override);
    EXPECT_FLOAT_EQ(Controller().GetParameterValue(1), 10);
    tester().StepFrames(1);
    EXPECT_FALSE(Controller().L2dData->Cache->ContainsKey(1));
}

// The renderers of drawables 0 and 1 share one custom texture, as after applying one photo to both.
class ControllerTextures : public Live2dControllerFixture {
protected:
    std::shared_ptr<engine::Texture2D> Custom() { return std::make_shared<engine::Texture2D>(2, 2); }
};

TEST_F(ControllerTextures, AReplacedCustomTextureIsReleasedOnceForEveryDrawableSharingIt) {
    Launch();
    Live2dController& controller = Controller();
    std::shared_ptr<engine::Texture2D> shared = Custom();
    // A weak pointer watches the texture without keeping it alive.
    const std::weak_ptr<engine::Texture2D> watched = shared;
    controller.SetDrawableTexture(0, "photo_a.png", shared);
    controller.SetDrawableTexture(1, "photo_a.png", shared);
    // From here the test holds no reference of its own, so the texture lives just as long as
    // something in the scene does.
    shared.reset();
    ASSERT_FALSE(watched.expired());

    const std::shared_ptr<engine::Texture2D> next = Custom();
    // Replacing it on drawable 0 also clears it from drawable 1, whose texture becomes null. If
    // drawable 1 kept its reference, the watched texture would not expire.
    controller.SetDrawableTexture(0, "photo_b.png", next);
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(Renderer(controller, 0).mainTexture, next);
    EXPECT_EQ(Renderer(controller, 1).mainTexture, nullptr);

    // Nothing is left on drawable 1 to release: the new texture of drawable 0 stays.
    const std::shared_ptr<engine::Texture2D> last = Custom();
    controller.SetDrawableTexture(1, "photo_c.png", last);
    EXPECT_EQ(Renderer(controller, 0).mainTexture, next);
    EXPECT_EQ(Renderer(controller, 1).mainTexture, last);
    const std::shared_ptr<L2dParamData> entry = controller.L2dData->GetTextureGroup(1);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->TextureFileName, "photo_c.png");
    EXPECT_TRUE(entry->LoadExtra);
}

// The counterpart of the shared custom texture: a built-in one on two drawables must not be
// cleared from the second when the first gets a photo.
TEST_F(ControllerTextures, ABuiltInTextureReplacedByACustomOneStaysWithTheOtherDrawables) {
    Launch();
    Live2dController& controller = Controller();
    const std::shared_ptr<engine::Texture2D> builtIn = Renderer(controller, 0).mainTexture;
    Renderer(controller, 1).mainTexture = builtIn;
    controller.SetDrawableTexture(0, "photo_a.png", Custom());
    EXPECT_EQ(Renderer(controller, 1).mainTexture, builtIn);
}

TEST_F(ControllerTextures, ABuiltInTextureComesFromTheTableByNameAndIsRecordedAsBuiltIn) {
    Launch();
    Live2dController& controller = Controller();
    auto hair = std::make_shared<TextureResConfig>();
    hair->FileName = "hair_front_02";
    hair->Tex = Custom();
    controller.TextureResConfig.Cfg.push_back(hair);
    // Init runs after the row is added, so that the lookup by name can find it.
    controller.TextureResConfig.Init();
    controller.SetDrawableTexture(1, "photo_a.png", Custom());
    // Cleared because the photo applied just before may have set it; the check below then speaks
    // for the built-in texture alone.
    controller.L2dData->IsDirty = false;

    // Without a texture argument the name is looked up in the table, and the entry's LoadExtra
    // goes back to false although the photo before it had set it.
    controller.SetDrawableTexture(1, "hair_front_02");

    EXPECT_TRUE(controller.L2dData->IsDirty);
    EXPECT_EQ(Renderer(controller, 1).mainTexture, hair->Tex);
    EXPECT_EQ(controller.L2dData->GetTextureGroup(1)->TextureFileName, "hair_front_02");
    EXPECT_FALSE(controller.L2dData->GetTextureGroup(1)->LoadExtra);
    // A drawable outside the model is ignored.
    controller.SetDrawableTexture(TestModel::DrawableCount, "hair_front_02");
    EXPECT_EQ(controller.L2dData->GetTextureGroup(TestModel::DrawableCount), nullptr);
}

TEST_F(ControllerTextures, ARecordAppliesItsCustomTextureFromTheMediaFolderWithoutCaching) {
    Launch();
    Live2dController& controller = Controller();
    std::filesystem::create_directories(controller.MediaDirPath());
    // A 3 by 5 picture cannot be mistaken for the model's own 4 by 4 textures, so its width shows
    // that the file was loaded.
    engine::Texture2D picture(3, 5);
    const std::vector<std::uint8_t> png = picture.EncodeToPNG();
    const std::string file = controller.MediaDirPath() + "custom_face.png";
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before the record is applied.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
    auto record = std::make_shared<Live2dSyncData>();
    record->TextureDataGorup = std::make_shared<Live2dSyncData::ParamList>();
    auto custom = Live2dSyncData::GetTextureData(0, "custom_face.png");
    custom->LoadExtra = true;
    record->TextureDataGorup->Add(custom);
    // No file of this name is written, so drawable 1 must end without a texture instead of keeping
    // its old one.
    auto missing = Live2dSyncData::GetTextureData(1, "gone.png");
    missing->LoadExtra = true;
    record->TextureDataGorup->Add(missing);

    // Applying a record is not a change by the user: the dirty flag stays false, the photo cache
    // stays empty, and the record's own entry object is what later lookups return.
    controller.LoadSyncLive2dDataAndApply(record);

    ASSERT_TRUE(Renderer(controller, 0).mainTexture);
    EXPECT_EQ(Renderer(controller, 0).mainTexture->width(), 3);
    EXPECT_EQ(Renderer(controller, 1).mainTexture, nullptr);
    EXPECT_FALSE(controller.L2dData->IsDirty);
    EXPECT_TRUE(PhotoManager::Instance().TexMap.empty());
    EXPECT_EQ(controller.L2dData->GetTextureGroup(0), custom);
}

// A reset empties the saved record but does not touch the model: "Size" stays at 6 and the grey
// stays on drawable 0.
TEST_F(ControllerQueues, AResetSavesAnEmptyRecordWithTheDefaultProfileWhileTheModelKeepsItsLook) {
    Launch();
    Live2dController& controller = Controller();
    controller.SetParameters(1, 6);
    controller.SetDrawableColor(0, engine::Color{0.5f, 0.5f, 0.5f, 1});
    tester().StepFrames(1);
    ASSERT_TRUE(controller.SaveL2dData());

    // The flag is static and the save above may have set it, so it is cleared to show that the
    // reset sets it.
    Live2dSyncData::ArchiveDirty = false;
    controller.ResetL2dData();
    tester().StepFrames(1);

    EXPECT_TRUE(Live2dSyncData::ArchiveDirty);
    EXPECT_FLOAT_EQ(controller.GetParameterValue(1), 6);
    EXPECT_EQ(Renderer(controller, 0).color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    // Read back from storage, so the checks cover what was written and not just the object in
    // memory.
    const std::shared_ptr<Live2dSyncData> stored = Live2dSyncData::LoadSyncData(TimeManager::Instance().GetClock());
    ASSERT_TRUE(stored);
    stored->Init();
    EXPECT_EQ(stored->Cache->Count(), 0);
    EXPECT_EQ(stored->ColorCache->Count(), 0);
    EXPECT_EQ(stored->TextureCache->Count(), 0);
    const std::shared_ptr<CharaArchiveData> profile =
        UIManager::Instance().UICharaArchiveWindow->InitCharaArchiveData(nullptr);
    // Guards the loop below, which dereferences both profiles and indexes them in step.
    ASSERT_TRUE(stored->ArchiveData && stored->ArchiveData->DataGroup && profile && profile->DataGroup);
    ASSERT_EQ(stored->ArchiveData->DataGroup->Count(), profile->DataGroup->Count());
    for (int i = 0; i < profile->DataGroup->Count(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        EXPECT_EQ((*stored->ArchiveData->DataGroup)[at]->TitleName, (*profile->DataGroup)[at]->TitleName);
        EXPECT_EQ((*stored->ArchiveData->DataGroup)[at]->Content, (*profile->DataGroup)[at]->Content);
    }
}

// A file that cannot be read must not stop the start, and the new record has to be usable: its
// count goes from 0 to 1 with the first change.
TEST_F(ControllerQueues, AStartFromADamagedRecordFileBeginsWithANewEmptyRecord) {
    {
        // The scope closes the stream, so the bytes are on disk before the launch reads them.
        std::ofstream damaged(dataFolder.Path() / "L2dSyncData.data", std::ios::binary);
        damaged << "not a record";
    }
    Launch();
    ASSERT_TRUE(Controller().L2dData);
    EXPECT_EQ(Controller().L2dData->Cache->Count(), 0);
    Controller().SetParameters(0, 1);
    tester().StepFrames(1);
    EXPECT_EQ(Controller().L2dData->Cache->Count(), 1);
}

TEST_F(ControllerQueues, AStoredRecordIsAppliedAtStart) {
    {
        // Written before the launch, because the controller picks up the stored record when it
        // starts. The fixture's constructor has already pointed the data path at the temporary
        // folder.
        Live2dSyncData record;
        record.Init();
        record.UpdateParamGroup(1, 9);
        record.UpdateRendererGroup(1, engine::Color{0.3f, 0.2f, 0.1f, 1});
        record.RefreshData();
        record.SaveSyncData();
    }
    Launch();
    tester().StepFrames(1);
    EXPECT_FLOAT_EQ(Controller().GetParameterValue(1), 9);
    EXPECT_EQ(Renderer(Controller(), 1).color, (engine::Color{0.3f, 0.2f, 0.1f, 1}));
    EXPECT_TRUE(Live2dSyncData::ArchiveDirty);
}

}  // namespace
}  // namespace app::charactertest
