/*
 * Checks what the sender uploads over HTTP, in which order, and what the progress dialog shows
 * meanwhile. A design goes through SyncManager: first the serialized design, then background
 * media, then the media of each slot. A character record goes straight through SendL2dData,
 * followed by its custom textures. Each test connects, prepares files and entries, starts one
 * upload, steps frames until a final dialog state or log line appears, and then compares the
 * recorded requests and states. Failure cases pin down which later steps still run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FileSenderUploadFixture.h"
#include "app/character/L2dParamData.h"
#include "app/character/Live2dController.h"
#include "app/character/Live2dSyncData.h"
#include "app/design/AlbumModeGroup.h"
#include "app/link/FileSender.h"
#include "app/link/SyncManager.h"
#include "app/link/SyncState.h"
#include "app/photos/PhotoManager.h"
#include "app/shell/UIManager.h"
#include "app/shell/tips/UI_TipItem.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "app/storage/DataUtility.h"
#include "engine/core/Application.h"
#include "engine/media/Texture2D.h"

namespace app::linktest {
namespace {

using namespace std::chrono_literals;
using Received = ::testing::RecordingHttpServer::Received;

// The text and value as ProgressStates() joins them; the tip below is text and button label
// instead.
constexpr const char* Completed = "同步完毕！|1.00";
constexpr const char* NotConnectedTip = "Tobrin未连接！|好 的";

class FileSenderUploadTest : public FileSenderUploadFixture {
protected:
    std::string LastProgress() const { return ProgressStates().empty() ? std::string() : ProgressStates().back(); }
    bool SyncEnded() {
        // Looks only at the last recorded state, and the record is not cleared. A second sync in
        // the same test would seem finished at once.
        return StepUntil([&] { return LastProgress() == Completed; });
    }
    // The "filename" headers of the requests to path, in order.
    std::vector<std::string> FileNamesSentTo(const std::string& path) {
        std::vector<std::string> names;
        for (const Received& request : service.Requests())
            if (request.path == path) names.push_back(request.Header("filename"));
        return names;
    }
    // In the same order as FileNamesSentTo(), so names and bodies can be matched by position.
    std::vector<std::string> BodiesSentTo(const std::string& path) {
        std::vector<std::string> bodies;
        for (const Received& request : service.Requests())
            if (request.path == path) bodies.push_back(request.body);
        return bodies;
    }
    const UI_TipItem& ProgressItem() { return *UIManager::Instance().UITipWindow->ProgressItem; }
    std::shared_ptr<engine::Texture2D> CachedPicture(const std::string& path) {
        auto picture = std::make_shared<engine::Texture2D>(4, 3);
        picture->Fill(engine::Color32{10, 200, 30, 255});
        // Cached under the file's own path, the key by which the upload finds it. The picture is
        // returned so that a test can encode it again and compare the bytes.
        photos->CacheTexture(path, picture);
        return picture;
    }
};

TEST_F(FileSenderUploadTest, DesignThenBackgroundThenEachSlotOneRequestAtATime) {
    // Keeps each request open long enough that a second one sent in parallel would overlap it and
    // raise MaxInFlight() above 1.
    service.DelayAnswers(30ms);
    Connect();
    std::shared_ptr<AlbumModeGroup> design = PublishDesign(2);
    AddPhoto(*design->BgData, WriteLibraryFile("bg1.jpg", "bg-one"));
    AddPhoto(*design->BgData, WriteLibraryFile("bg2.jpg", "bg-two"));
    AddPhoto(*design->GetAlbumData(0), WriteLibraryFile("s0.jpg", "slot-zero"));
    AddPhoto(*design->GetAlbumData(1), WriteLibraryFile("s1.jpg", "slot-one"));

    SyncManager::Instance().SyncModeGroup(*design);
    ASSERT_TRUE(SyncEnded());

    EXPECT_EQ(service.Paths(), (std::vector<std::string>{"/uploadmode", "/uploadmedia", "/uploadmedia",
                                                         "/uploadmedia", "/uploadmedia"}));
    EXPECT_EQ(service.MaxInFlight(), 1);
    EXPECT_EQ(FileNamesSentTo("/uploadmedia"), (std::vector<std::string>{"bg1.jpg", "bg2.jpg", "s0.jpg", "s1.jpg"}));
    EXPECT_EQ(BodiesSentTo("/uploadmedia"),
              (std::vector<std::string>{"bg-one", "bg-two", "slot-zero", "slot-one"}));
    for (const Received& request : service.Requests()) {
        EXPECT_EQ(request.method, "POST");
        // The media type must not be added on the sender's behalf by the HTTP layer.
        EXPECT_FALSE(request.HasHeader("Content-Type")) << request.path;
    }

    const Received mode = service.Requests().front();
    EXPECT_FALSE(mode.HasHeader("filename"));
    const app::Bytes envelope(mode.body.begin(), mode.body.end());
    // Undoes the packing in reverse order, decompressing first. Reading the design back checks its
    // content without fixing the compressed bytes.
    std::shared_ptr<AlbumModeGroup> arrived = DataUtility::DeSerialize<AlbumModeGroup>(DataUtility::DeCompress(envelope));
    ASSERT_TRUE(arrived);
    EXPECT_EQ(arrived->ModeFileName, "TestAlbumMode");
    EXPECT_EQ(arrived->BgData->Photos->Count(), 2);
    EXPECT_EQ(arrived->DataGroup->Count(), 2);

    // The bar stands at 0.80 while the design is under way and drops to 0.10 when the media start.
    // Each arrival then shows its share of the four photos, 1/4 = 0.25 and so on. The fourth is
    // not seen as a count, because the completed state replaces it before the frame ends.
    EXPECT_EQ(ProgressStates(),
              (std::vector<std::string>{"开始传输设卡|0.80", "开始传输照片...|0.10", "正在传输照片...(1/4)|0.25",
                                        "正在传输照片...(2/4)|0.50", "正在传输照片...(3/4)|0.75", Completed}));
    // The dialog can be dismissed only once the sync is over.
    EXPECT_TRUE(ProgressItem().canClick);
    EXPECT_EQ(sender->CurSyncState, SyncState::UploadMedia);
    EXPECT_TRUE(tester.log().Contains("开始传输设卡"));
    EXPECT_TRUE(tester.log().Contains("相框传输完毕,准备传输媒体资源..."));
    EXPECT_TRUE(tester.log().Contains("ok /uploadmode"));
    EXPECT_TRUE(tester.log().Contains("正在传输s1.jpg..."));
    EXPECT_EQ(ConfirmTipText(), "");
}

TEST_F(FileSenderUploadTest, ADesignWithoutPhotosEndsRightAfterTheDesign) {
    Connect();
    std::shared_ptr<AlbumModeGroup> design = PublishDesign(2);
    SyncManager::Instance().SyncModeGroup(*design);
    ASSERT_TRUE(SyncEnded());
    // Extra frames in which a stray media request would still turn up.
    tester.StepFrames(10);

    EXPECT_EQ(service.Paths(), std::vector<std::string>{"/uploadmode"});
    EXPECT_EQ(ProgressStates(), (std::vector<std::string>{"开始传输设卡|0.80", Completed}));
    EXPECT_TRUE(tester.log().Contains("相框传输完毕,准备传输媒体资源..."));
    // The state moves on even though there was nothing to send. It marks that the design arrived,
    // unlike in the failure cases below, where it stays at UploadMode.
    EXPECT_EQ(sender->CurSyncState, SyncState::UploadMedia);
}

TEST_F(FileSenderUploadTest, BackgroundPhotosAreCheckedFirstAndCachedPicturesGoAsFreshPng) {
    Connect();
    std::shared_ptr<AlbumModeGroup> design = PublishDesign(1);
    // The text on disk differs from the cached picture, so the request body reveals which of the
    // two was sent.
    const std::string cachedPath = WriteLibraryFile("a.jpg", "the file on disk");
    std::shared_ptr<engine::Texture2D> picture = CachedPicture(cachedPath);
    AddPhoto(*design->BgData, cachedPath);
    // Only the path is made here and no file is written, so the check before sending has to drop
    // this entry.
    AddPhoto(*design->BgData, LibraryPath("gone.jpg"));
    AddPhoto(*design->BgData, WriteLibraryFile("c.jpg", "c-bytes"));

    SyncManager::Instance().SyncModeGroup(*design);
    ASSERT_TRUE(SyncEnded());

    // The cached picture keeps its .jpg name although its body is PNG data.
    EXPECT_EQ(FileNamesSentTo("/uploadmedia"), (std::vector<std::string>{"a.jpg", "c.jpg"}));
    const std::vector<std::uint8_t> png = picture->EncodeToPNG();
    EXPECT_EQ(BodiesSentTo("/uploadmedia"), (std::vector<std::string>{{png.begin(), png.end()}, "c-bytes"}));
    // The missing photo is removed from the design itself, not just skipped: three entries became
    // two.
    EXPECT_EQ(design->BgData->Photos->Count(), 2);
    // The total counts the dropped one; the last count's value stays behind the completed bar.
    EXPECT_EQ(ProgressStates(), (std::vector<std::string>{"开始传输设卡|0.80", "开始传输照片...|0.10",
                                                          "正在传输照片...(1/3)|0.33", Completed}));
    // The total of 3 was taken before the drop, so the second and last arrival sets 2/3, about
    // 0.67, and the bar's target never reaches 1 by counting.
    EXPECT_NEAR(ProgressItem().TargetProgress, 2.0f / 3.0f, 1e-4);
}

TEST_F(FileSenderUploadTest, VideosGoAsTheirFileEvenWithATextureCachedUnderTheirName) {
    Connect();
    std::shared_ptr<AlbumModeGroup> design = PublishDesign(1);
    const std::string video = WriteLibraryFile("clip.mp4", "video-bytes");
    // For a photo, this cached texture would be sent in place of the file. The video entry has to
    // bypass the cache.
    CachedPicture(video);
    AddPhoto(*design->GetAlbumData(0), video, true);

    SyncManager::Instance().SyncModeGroup(*design);
    ASSERT_TRUE(SyncEnded());
    EXPECT_EQ(BodiesSentTo("/uploadmedia"), std::vector<std::string>{"video-bytes"});
    EXPECT_EQ(FileNamesSentTo("/uploadmedia"), std::vector<std::string>{"clip.mp4"});
}

// How the design POST fails: the device gone after discovery, or an error status.
struct DesignFailure {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and has
    // to be unique.
    const char* name;
    bool stopService;
    // Zero leaves the service's normal answer in place.
    int status;
};

class FileSenderDesignFailureTest : public FileSenderUploadTest,
                                    public ::testing::WithParamInterface<DesignFailure> {};

TEST_P(FileSenderDesignFailureTest, ShowsTheFailureThenCompletesWithoutSendingMedia) {
    Connect();
    std::shared_ptr<AlbumModeGroup> design = PublishDesign(1);
    AddPhoto(*design->BgData, WriteLibraryFile("bg.jpg", "bg"));
    AddPhoto(*design->GetAlbumData(0), WriteLibraryFile("s0.jpg", "s0"));
    // Stopped only after the handshake, so the sender still believes it is connected and learns of
    // the loss from the request itself.
    if (GetParam().stopService) service.Stop();
    if (GetParam().status) service.AnswerWith("/uploadmode", GetParam().status);

    SyncManager::Instance().SyncModeGroup(*design);
    ASSERT_TRUE(SyncEnded());
    tester.StepFrames(10);
    // Both photos exist and could be sent, so their absence shows that the failed design ended the
    // upload.
    EXPECT_TRUE(FileNamesSentTo("/uploadmedia").empty());
    EXPECT_EQ(ConfirmTipText(), NotConnectedTip);
    // The dialog still ends in its completed state, so success or failure has to be read from the
    // tip and from CurSyncState.
    EXPECT_EQ(ProgressStates(), (std::vector<std::string>{"开始传输设卡|0.80", Completed}));
    EXPECT_EQ(sender->CurSyncState, SyncState::UploadMode);
    EXPECT_FALSE(tester.log().ErrorLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FileSenderDesignFailureTest,
                         ::testing::Values(DesignFailure{"DeviceSwitchedOff", true, 0},
                                           DesignFailure{"Status500", false, 500},
                                           DesignFailure{"Status404", false, 404}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileSenderUploadTest, AFailedPhotoIsReportedAndTheNextOnesStillGo) {
    Connect();
    // Applies to every media request. The service records requests whatever it answers, so the
    // names below show attempts, not successes.
    service.AnswerWith("/uploadmedia", 500);
    std::shared_ptr<AlbumModeGroup> design = PublishDesign(1);
    AddPhoto(*design->BgData, WriteLibraryFile("x.jpg", "x"));
    AddPhoto(*design->GetAlbumData(0), WriteLibraryFile("y.jpg", "y"));

    SyncManager::Instance().SyncModeGroup(*design);
    ASSERT_TRUE(SyncEnded());
    EXPECT_EQ(FileNamesSentTo("/uploadmedia"), (std::vector<std::string>{"x.jpg", "y.jpg"}));
    EXPECT_EQ(ConfirmTipText(), NotConnectedTip);
    // No count was shown: neither photo arrived.
    EXPECT_EQ(ProgressStates(), (std::vector<std::string>{"开始传输设卡|0.80", "开始传输照片...|0.10", Completed}));
}

TEST_F(FileSenderUploadTest, AMediaFileThatCannotBeReadEndsTheSyncUnfinished) {
    Connect();
    std::shared_ptr<AlbumModeGroup> design = PublishDesign(1);
    // Content slots are sent as they are, so nothing drops the missing one first.
    const std::string missing = LibraryPath("missing.jpg");
    // Sits ahead of a readable file in the same slot, so that the test can tell whether sending
    // goes on past it.
    AddPhoto(*design->GetAlbumData(0), missing);
    AddPhoto(*design->GetAlbumData(0), WriteLibraryFile("after.jpg", "after"));

    SyncManager::Instance().SyncModeGroup(*design);
    // No completed state follows in this case, so the wait is for an error line that names the
    // file.
    ASSERT_TRUE(StepUntil([&] {
        for (const std::string& line : tester.log().ErrorLines())
            if (line.find(missing) != std::string::npos) return true;
        return false;
    }));
    tester.StepFrames(30);
    // The readable file behind the missing one is not sent either. This differs from a photo the
    // service rejects, after which the next one still goes.
    EXPECT_EQ(service.Paths(), std::vector<std::string>{"/uploadmode"});
    EXPECT_EQ(LastProgress(), "开始传输照片...|0.10");
    // The dialog stays open at its first media state and cannot be dismissed.
    EXPECT_FALSE(ProgressItem().canClick);
}

TEST_F(FileSenderUploadTest, DesignsOf500MiBOrMoreAreRefused) {
    struct Case {
        std::size_t size;
        bool refused;
    };
    // 500 MiB is 500 * 1024 * 1024 = 524,288,000 bytes. The limit itself is refused and one byte
    // less is accepted. The check takes only a size, so no such buffer has to be allocated.
    const Case cases[] = {{0, false}, {524'287'999, false}, {524'288'000, true}, {600u << 20, true}};
    for (const Case& c : cases) EXPECT_EQ(FileSender::IsModeDataTooLarge(c.size), c.refused) << c.size;
}

TEST_F(FileSenderUploadTest, CalcProgressCountsBackgroundAndSlotPhotosThatExist) {
    AlbumModeGroup empty;
    // InitWithData() was not called, so the count has to cope with a group that was given neither
    // background nor slots.
    EXPECT_EQ(sender->CalcProgress(empty), 0);

    AlbumModeGroup design;
    design.InitWithData(3);
    // These names are not files. Entries are counted without a look at the disk, which is why a
    // total can include a photo that is dropped later.
    AddPhoto(*design.BgData, "bg1");
    AddPhoto(*design.BgData, "bg2");
    AddPhoto(*design.GetAlbumData(0), "s0");
    AddPhoto(*design.GetAlbumData(2), "s2a");
    AddPhoto(*design.GetAlbumData(2), "s2b");
    // A slot without a photo list adds nothing: 2 background + 1 + 0 + 2 = 5. Without the
    // background list, 3 remain.
    design.GetAlbumData(1)->Photos.reset();
    EXPECT_EQ(sender->CalcProgress(design), 5);
    design.BgData->Photos.reset();
    EXPECT_EQ(sender->CalcProgress(design), 3);
}

// A character record whose texture list holds, in order: a custom texture, a built-in one
// whose name also exists as a file, a custom one whose file is gone, and another custom one.
class FileSenderCharacterTest : public FileSenderUploadTest {
protected:
    FileSenderCharacterTest() {
        auto record = std::make_shared<Live2dSyncData>();
        record->TextureDataGorup = std::make_shared<Live2dSyncData::ParamList>();
        AddTexture(*record, 3, "b.png", true, "b-bytes");
        // The file is there on purpose: the entry has to be left out because it is not marked as
        // custom, not because nothing could be read.
        AddTexture(*record, 4, "a.png", false, "built-in");
        AddTexture(*record, 5, "m.png", true, nullptr);
        AddTexture(*record, 6, "c.png", true, "c-bytes");
        // The controller is never started, so its record has to be supplied here.
        controller->L2dData = record;
    }
    void AddTexture(Live2dSyncData& record, int index, const char* name, bool custom, const char* fileBytes) {
        auto entry = std::make_shared<L2dParamData>();
        entry->Index = index;
        entry->TextureFileName = name;
        entry->LoadExtra = custom;
        record.TextureDataGorup->Add(entry);
        // A null body leaves the entry in the list without a file behind it.
        if (!fileBytes) return;
        const std::filesystem::path folder = data.Path() / "CharaTexture";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary) << fileBytes;
    }
    bool TexturesEnded() {
        // Two is the number of custom textures with a file, b.png and c.png. The service has a
        // request before the sender has handled its answer, hence the second wait for the closing
        // state.
        return StepUntil([&] { return FileNamesSentTo("/uploadcharamedia").size() == 2; }) &&
               StepUntil([&] { return LastProgress() == "自定义部件传输完毕|1.00"; });
    }
};

TEST_F(FileSenderCharacterTest, RecordThenEachCustomTextureWhoseFileExists) {
    Connect();
    // The zero byte in the middle would cut the body short if it were treated as a C string
    // anywhere on the way.
    sender->SendL2dData(app::Bytes{'r', 'e', 'c', 0, 1});
    ASSERT_TRUE(TexturesEnded());
    tester.StepFrames(10);

    EXPECT_EQ(service.Paths(), (std::vector<std::string>{"/uploadchara", "/uploadcharamedia", "/uploadcharamedia"}));
    // The explicit length of 5 is needed for the same reason: built from the literal alone, the
    // string would end after "rec".
    EXPECT_EQ(BodiesSentTo("/uploadchara"), std::vector<std::string>{std::string("rec\0\1", 5)});
    EXPECT_EQ(FileNamesSentTo("/uploadcharamedia"), (std::vector<std::string>{"b.png", "c.png"}));
    EXPECT_EQ(BodiesSentTo("/uploadcharamedia"), (std::vector<std::string>{"b-bytes", "c-bytes"}));
    EXPECT_EQ(ProgressStates(),
              (std::vector<std::string>{"开始传输角色数据...|0.00", "角色数据传输完毕|1.00", "自定义部件传输完毕|1.00"}));
    EXPECT_EQ(ConfirmTipText(), "");
}

TEST_F(FileSenderCharacterTest, AFailedRecordLeavesTheTipAndTheTexturesAreStillTried) {
    Connect();
    service.AnswerWith("/uploadchara", 500);
    sender->SendL2dData(app::Bytes{'r'});
    ASSERT_TRUE(TexturesEnded());
    EXPECT_EQ(ConfirmTipText(), NotConnectedTip);
    // The state that reports the record as transferred is missing here, and only the texture stage
    // closes the dialog.
    EXPECT_EQ(ProgressStates(),
              (std::vector<std::string>{"开始传输角色数据...|0.00", "自定义部件传输完毕|1.00"}));
}

TEST_F(FileSenderCharacterTest, NoTextureListEndsAfterTheRecord) {
    // Removed before the upload starts, since the list is read from the controller's record and is
    // not part of the bytes passed in.
    controller->L2dData->TextureDataGorup.reset();
    Connect();
    sender->SendL2dData(app::Bytes{'r'});
    ASSERT_TRUE(StepUntil([&] { return LastProgress() == "角色数据传输完毕|1.00"; }));
    // Leaves time for a texture request to appear if one were still sent.
    tester.StepFrames(10);
    EXPECT_EQ(service.Paths(), std::vector<std::string>{"/uploadchara"});
}

}  // namespace
}  // namespace app::linktest
