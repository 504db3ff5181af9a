/*
 * Builds a design set with photos, a video, texts and widgets, cleans it, saves it, and has a
 * separate program run under Mono dump the file as JSON. The checks then walk that dump from the
 * set to its design, slots and widgets. Since this program's own reader takes no part, an error
 * shared by its writer and reader would still show.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../../apps/tobrin-records/Command.h"
#include "../storage/TempFolder.h"
#include "FakePhotoCache.h"
#include "app/design/AlbumModeConfigs.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;
using testing::FakePhotoCache;
using testing::TempFolder;

// The platform serialiser's view of a file: its graph as JSON.
Json DumpWithPlatformSerialiser(const std::filesystem::path& file, const TempFolder& scratch) {
    const app::testing::CommandResult dump =
        app::testing::Run({"mono", NRBF_REF_EXE, "dump", file.string()}, scratch.Path());
    // A fatal ASSERT_ cannot be used in a function that returns a value. After a failed run, parse
    // throws if the output is not JSON, which ends the test.
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    return Json::parse(dump.out);
}

TEST(AlbumModeInterop, ASetAfterEditsAndCleaningIsReadByThePlatformSerialiser) {
    TempFolder scratch;
    // The closing slash matters, as paths below are made by plain joining of strings.
    const std::string library = (scratch / "PhotoLibrary").string() + "/";
    std::filesystem::create_directories(library);
    testing::WriteBytes(library + "clip.mp4", testing::ToBytes("video"));
    FakePhotoCache cache(library);
    cache.Cache(library + "20240501093000.jpg");

    auto set = AlbumModeConfigs::CreateEmpty();
    set->Init();
    auto design = std::make_shared<AlbumModeGroup>();
    design->ModeFileName = "album_polaroid_03";
    design->InitWithData(2);
    // The stored path lies in a folder of another install. After cleaning, the same file name is
    // expected under library.
    design->BgData->AddPhotoData("/old/install/PhotoLibrary/20240501093000.jpg", {-12.5f, 3.75f, 0}, 1.2f);
    auto& carousel = *(*design->DataGroup)[1];
    carousel.AddPhotoData("/old/install/PhotoLibrary/gone.jpg", {}, 1);
    carousel.AddVideoData("/old/install/PhotoLibrary/clip.mp4", {1, 2, 3}, 0.5f, 1920, 1080);
    // Drops gone.jpg, which was neither written to the library nor given to the cache, and keeps
    // the clip with its path moved to the library.
    carousel.CheckAndClearPhotos(true, cache);
    design->BgData->CheckAndClearPhotos(false, cache);
    // One text outside ASCII and one empty, as both must come through the file unchanged.
    const std::vector<std::string> texts{"生日快乐", ""};
    design->CollectTagTextContent(texts);
    design->InitTimeWidget("clock_round");
    design->UpdateTimeWidget({10, -20, 0}, 1.5f);
    design->InitCharaWidget("chara_corner");
    design->ResetCharaWidget();
    set->AddAlbumModeGroup(design);
    set->SetCurMode(design);

    const auto file = scratch / "AlbumModeGroupData.data";
    set->SaveToFile(file);
    const Json graph = DumpWithPlatformSerialiser(file, scratch);

    ASSERT_EQ(graph["$type"], "AlbumModeConfigs");
    EXPECT_EQ(graph["CurModeGroupIndex"], 0);
    ASSERT_EQ(graph["AllModeDatas"].size(), 1u);
    const Json& designJson = graph["AllModeDatas"][0];
    EXPECT_EQ(designJson["ModeFileName"], "album_polaroid_03");
    EXPECT_EQ(designJson["Count"], 2);
    EXPECT_EQ(designJson["TextTag"], Json::parse(R"(["生日快乐", ""])"));
    ASSERT_EQ(designJson["DataGroup"].size(), 2u);
    EXPECT_EQ(designJson["DataGroup"][0]["Photos"], Json::array());
    EXPECT_EQ(designJson["DataGroup"][0]["CarouselInterval"], 2.0);
    const Json& kept = designJson["DataGroup"][1]["Photos"];
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]["IsVideo"], true);
    EXPECT_EQ(kept[0]["FileName"], library + "clip.mp4");
    EXPECT_EQ(kept[0]["Width"], 1920);
    EXPECT_EQ(kept[0]["LocalPos"], Json::parse(R"({"X": 1, "Y": 2, "Z": 3})"));
    const Json& background = designJson["BgData"]["Photos"];
    ASSERT_EQ(background.size(), 1u);
    EXPECT_EQ(background[0]["FileName"], library + "20240501093000.jpg");
    EXPECT_EQ(background[0]["LocalPos"]["X"], -12.5);
    // 1.2 has no exact binary form, so it is compared as a float. Values such as -12.5 and 1.5 are
    // exact and can be compared directly.
    EXPECT_EQ(background[0]["LocalScale"].get<float>(), 1.2f);
    EXPECT_EQ(designJson["TimeWidget"]["FileName"], "clock_round");
    EXPECT_EQ(designJson["TimeWidget"]["LocalPos"]["Y"], -20.0);
    EXPECT_EQ(designJson["TimeWidget"]["LocalScale"], 1.5);
    // The reset widget is still written, with a null name and scale 1, instead of being left out.
    EXPECT_TRUE(designJson["CharaWidget"]["FileName"].is_null());
    EXPECT_EQ(designJson["CharaWidget"]["LocalScale"], 1.0);
    // The map refers to the design written in the list.
    ASSERT_EQ(graph["ConfigMap"].size(), 1u);
    // The dump shows the map as a list of pairs: [0][0] is the first key and [0][1] its value.
    EXPECT_EQ(graph["ConfigMap"][0][0], "album_polaroid_03");
    const Json reference = Json{{"$ref", designJson["$id"]}};
    // The whole node must be a reference to the design's $id, so a second full copy of the design
    // would fail here.
    EXPECT_EQ(graph["ConfigMap"][0][1], reference);
}

}  // namespace
}  // namespace app
