/*
 * Starts the app on fakes for the photo tests and gives them their tools. Launch first resets the
 * state that outlives a test, then fills the preferences and services, and builds the scene last
 * because the builder reads those services. Afterwards WriteImage supplies files to pick, Into
 * records the answers and ToastsWith reads the tips from the running scene.
 */
#include "PhotoSceneFixture.h"

#include <fstream>

#include "app/reminders/TimeManager.h"
#include "app/scene/AppScene.h"
#include "app/shell/user/PlayerData.h"
#include "app/storage/PreferenceKeys.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/Text.h"

namespace app {

void PhotoSceneFixture::Launch(platform::Gallery& gallery) {
    engine::Application::SetPersistentDataPath(dataFolder.Path().string());
    PlayerData::Instance().IsFirstOpen = 0;
    PlayerData::Instance().OwnerName.reset();
    // No real minute is -1, so a minute left in the shared TimeManager by an earlier test cannot
    // match the start time.
    TimeManager::Instance().Minute = -1;
    preferences.SetInt(PreferenceKeys::FirstOpen, 1);
    preferences.SetString(PreferenceKeys::OwnerName, "小满");
    preferences.SetInt(PreferenceKeys::ReadLetter, 1);
    services.preferences = &preferences;
    services.deviceUtils = &battery;
    services.gallery = &gallery;
    SceneTesterOptions options;
    options.timeZone = "Asia/Shanghai";
    options.now = date::local_days{date::year{2025} / 3 / 5} + std::chrono::hours{14} +
                  std::chrono::minutes{7} + std::chrono::seconds{9};
    tester = std::make_unique<SceneTester>(
        SceneTester::EngineBuilder([this](engine::Engine& engine) { AppScene::Build(engine, services); }),
        options);
    tester->StepFrames(2);
}

int PhotoSceneFixture::ToastsWith(const std::string& text) {
    int count = 0;
    for (engine::Transform* toast : tester->Find("UITipWindow/TipRoot").transform().children()) {
        const engine::Text* label = toast->gameObject().GetComponentInChildren<engine::Text>(true);
        if (label && label->text() == text) ++count;
    }
    return count;
}

std::string PhotoSceneFixture::WriteImage(const std::string& name, int width, int height) {
    engine::Texture2D image(width, height);
    image.Fill(engine::Color32{200, 90, 40, 255});
    // The bytes are JPEG whatever the name says, so a file named .PNG or one without an extension
    // is still a JPEG.
    const std::vector<std::uint8_t> bytes = image.EncodeToJPG(90);
    const std::filesystem::path file = pictures / name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file.string();
}

// The callback writes through a reference, so the Delivery must still exist when the pick is
// answered. Width and height are expected to be 0 in each answer; the real size is read from the
// texture.
PhotoManager::SelectMediaCallback PhotoSceneFixture::Into(Delivery& delivery) {
    return
        [&delivery](PhotoManager::Texture texture, std::optional<std::string> path, int width, int height) {
            ++delivery.calls;
            delivery.texture = std::move(texture);
            delivery.path = std::move(path);
            EXPECT_EQ(width, 0);
            EXPECT_EQ(height, 0);
        };
}

}  // namespace app
