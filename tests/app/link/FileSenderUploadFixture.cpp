/*
 * Builds the scene for upload tests and records what the user would see while they run. The
 * constructor wires the photo manager, the character controller and the sender to a temporary
 * folder, a UDP peer and an HTTP service. Connect() then performs the handshake, the helpers fill
 * a design with entries and files, and StepUntil() advances frames while the service answers in
 * real time. A recorder component notes the progress dialog at the end of each frame, which gives
 * tests the whole sequence of states afterwards.
 */
#include "FileSenderUploadFixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fmt/format.h>

#include "app/character/Live2dController.h"
#include "app/design/AlbumModeConfigs.h"
#include "app/design/AlbumModeGroup.h"
#include "app/link/FileSender.h"
#include "app/link/MsgCode.h"
#include "app/link/NetUtility.h"
#include "app/photos/PhotoManager.h"
#include "app/shell/UIManager.h"
#include "app/shell/tips/UI_TipItem.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace app::linktest {

// Samples the progress dialog after every frame's updates and tasks.
class FileSenderUploadFixture::ProgressRecorder : public engine::Component {
public:
    // Grows for the life of the fixture and is not cleared between uploads.
    std::vector<std::string> states;

    void LateUpdate() override {
        const UI_TipWindow* window = UIManager::Instance().UITipWindow.Get();
        if (!window || !window->ProgressItem) return;
        const UI_TipItem& item = *window->ProgressItem;
        // A hidden or still fading dialog is not recorded.
        if (!item.Canvas || item.Canvas->alpha < 1.0f) return;
        // The bar moves gradually towards its target, so the target is recorded while one is set.
        // Otherwise the states would depend on how many frames an upload took.
        const float heading = item.SetTargetProgress ? item.TargetProgress : item.ProgressBar->value();
        std::string state = fmt::format("{}|{:.2f}", item.Content->text(), heading);
        // Only neighbouring repeats are dropped, so a state that comes back after another one is
        // listed again.
        if (states.empty() || states.back() != state) states.push_back(std::move(state));
    }
};

FileSenderUploadFixture::FileSenderUploadFixture() {
    // Set before the components exist, so that paths they derive from it lie in the temporary
    // folder.
    engine::Application::SetPersistentDataPath(data.Path().string());
    engine::Scene& scene = tester.scene();
    photos = &scene.CreateGameObject("PhotoManager").AddComponent<PhotoManager>();
    PhotoManager::ins = photos;
    // Never started: the uploads only read its record.
    engine::GameObject& controllerObject = scene.CreateGameObject("Live2dController");
    // Has to come before AddComponent, because a component added to an active object would be
    // started.
    controllerObject.SetActive(false);
    controller = &controllerObject.AddComponent<Live2dController>();
    Live2dController::ins = controller;

    sender = &scene.CreateGameObject("FileSender").AddComponent<FileSender>();
    FileSender::ins = sender;
    sender->ServerPort = device.Port();
    // Lets the system pick a free port, so the real number has to be read from BoundPort() once
    // the socket is open.
    sender->ListenPort = 0;
    sender->BroadcastAddress = "127.255.255.255";
    sender->AnnounceAddress = "127.0.0.1";
    sender->UploadPort = service.port();
    recorder_ = &scene.CreateGameObject("ProgressRecorder").AddComponent<ProgressRecorder>();
}

FileSenderUploadFixture::~FileSenderUploadFixture() {
    // These statics point into the scene, which the base class destroys after this body has run.
    FileSender::ins = nullptr;
    PhotoManager::ins = nullptr;
    Live2dController::ins = nullptr;
}

void FileSenderUploadFixture::Connect() {
    // Opens the socket. Before this frame BoundPort() has no port to give.
    tester.StepFrames(1);
    device.SendTo(NetUtility::PackPacket(MsgCode::AcceptConnect, std::string("127.0.0.1")), sender->BoundPort());
    ASSERT_TRUE(WaitUntil([&] { return sender->IsConnect(); }));
    // The connection is recorded outside the frame loop, and the UI picks it up on the next frame.
    tester.StepFrames(1);
}

// The condition is tested before each frame, so nothing is stepped if it already holds, and once
// more after the last one.
bool FileSenderUploadFixture::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) return true;
        tester.StepFrames(1);
        // Frame time is simulated, so without a real pause the limit could run out before the
        // service had answered.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

const std::vector<std::string>& FileSenderUploadFixture::ProgressStates() const { return recorder_->states; }

std::string FileSenderUploadFixture::ChoseTipText() {
    // Empty while the dialog is not fully shown; otherwise content, confirm text and cancel text,
    // joined by bars.
    if (tester.Find("UITipWindow/ChoseItem").GetComponent<engine::CanvasGroup>()->alpha < 1.0f) return {};
    return tester.ReadText("UITipWindow/ChoseItem/Content") + "|" + tester.ReadText("UITipWindow/ChoseItem/BtnText") +
           "|" + tester.ReadText("UITipWindow/ChoseItem/BtnCancelText");
}

std::shared_ptr<AlbumModeGroup> FileSenderUploadFixture::PublishDesign(int slotCount) {
    auto design = std::make_shared<AlbumModeGroup>();
    design->ModeFileName = "TestAlbumMode";
    design->InitWithData(slotCount);
    std::shared_ptr<AlbumModeConfigs> configs = AlbumModeConfigs::CreateEmpty();
    configs->AddAlbumModeGroup(design);
    configs->SetCurMode(design);
    UIManager& shell = UIManager::Instance();
    // The design is reachable both as the current one of the configuration and directly. The
    // caller gets the same object, so photos added after this call are part of what is published.
    shell.AllModeConfig = configs;
    shell.ModeDataGroup = design;
    return design;
}

std::string FileSenderUploadFixture::LibraryPath(const std::string& name) const {
    // No separator is inserted, so the library path has to end in one.
    return photos->PhotoLibraryPath() + name;
}

std::string FileSenderUploadFixture::WriteLibraryFile(const std::string& name, const std::string& bytes) {
    const std::string path = LibraryPath(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is handed out.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The path is not checked, which lets tests add entries for files that do not exist.
void FileSenderUploadFixture::AddPhoto(AlbumModeData& slot, const std::string& path, bool isVideo) {
    if (isVideo)
        slot.AddVideoData(path, engine::Vector3{}, 1, 16, 9);
    else
        slot.AddPhotoData(path, engine::Vector3{}, 1);
}

}  // namespace app::linktest
